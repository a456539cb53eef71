/*
 * Turns a template text into a tree of nodes, then renders that tree against tables that have
 * already been read, giving page text. Load reads the file and hands it to Parse. Parse runs
 * TemplateParser, which splits the text into literal text, {{ }} outputs, {% %} statements and {#
 * #} comments, and builds each expression with ExprParser. Only after the whole text is read does
 * it resolve table short names and check every name. Render builds one Renderer, checks that every
 * table and column the template uses exists, then writes the body and the footer; the footer alone
 * gets the page and pages variables. Values are Null, Number, Text or Date with loose conversions,
 * and every template error is thrown through fail() with the template's name and a line.
 */
#include "shared/ReportTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <functional>
#include <vector>

#include "platform/DateLocale.h"
#include "platform/Failure.h"
#include "platform/VbFormat.h"
#include "shared/ReportData.h"
#include "shared/ReportTexts.h"

namespace {

// The failure code that fail() gives every parse and check error of a template.
constexpr qint32 kTemplateError = qint32(0x80040E14);

// A value as page text: escaped, and a line break in it (CR LF, CR or LF,
// as texts from other systems carry them) is a line break on the page.
QString htmlText(const QString &text)
{
    // Escaping comes first, so the <br/> tags added below stay markup instead of being escaped.
    QString out = text.toHtmlEscaped();
    // CR LF must become a single LF before lone CRs are turned, or "a\r\nb" would give two breaks
    // instead of one.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return out;
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

struct Value
{
    // Null stands for a missing value: it prints empty, is false, and makes arithmetic Null.
    enum Kind { Null, Number, Text, Date };
    Kind kind = Null;
    double number = 0;
    QString text;
    QDate date;

    static Value num(double v)
    {
        Value x;
        // A NaN or infinite result becomes Null, so it prints empty and sum() skips it.
        x.kind = std::isfinite(v) ? Number : Null;
        x.number = v;
        return x;
    }
    static Value str(QString s)
    {
        Value x;
        x.kind = Text;
        x.text = std::move(s);
        return x;
    }
    static Value day(QDate d)
    {
        Value x;
        // An invalid date becomes Null rather than a Date that cannot be formatted.
        x.kind = d.isValid() ? Date : Null;
        x.date = d;
        return x;
    }
    // Comparisons and logic give 1 or 0, so their results can be printed, added or tested like any
    // number.
    static Value boolean(bool b) { return num(b ? 1 : 0); }

    // An invalid or null variant gives Null. Integer, floating and bool types become numbers, and
    // a date-time keeps only its date. Every other type is read as text through toString.
    static Value fromVariant(const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return {};
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Bool:
            return num(v.toDouble());
        case QMetaType::QDate:
            return day(v.toDate());
        case QMetaType::QDateTime:
            return day(v.toDateTime().date());
        default:
            return str(v.toString());
        }
    }

    // Only emptiness counts for text, so the text "0" is true, while the number 0 is false; a Date
    // is always true.
    bool truthy() const
    {
        switch (kind) {
        case Number: return number != 0;
        case Text: return !text.isEmpty();
        case Date: return true;
        case Null: break;
        }
        return false;
    }

    // The number a value stands for: numbers, and text that reads as one.
    std::optional<double> asNumber() const
    {
        // Text goes through VbFormat::TryParse, so a column that holds digits as text can still
        // take part in arithmetic; a Date never reads as a number.
        if (kind == Number)
            return number;
        if (kind == Text)
            return VbFormat::TryParse(text);
        return std::nullopt;
    }
};

// ---------------------------------------------------------------------------
// Syntax tree
// ---------------------------------------------------------------------------

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr
{
    // Ref is Table.Column, Var is a bare name, Label is @name, and Call is one of the functions
    // that checkCall accepts.
    enum Kind { Literal, Ref, Var, Label, Unary, Binary, Call };
    Kind kind = Literal;
    // The line of the tag the expression came from; every node of one expression shares it,
    // because make() stamps the parser's line.
    int line = 0;
    Value literal;
    QString table, column;  // Ref; Call count() keeps its table in 'table'
    QString name;           // Var, Label, Call
    QString op;             // Unary, Binary
    // Operands of Unary and Binary, arguments of Call; count() has none left after parsing.
    std::vector<ExprPtr> args;
};

struct Node
{
    enum Kind { Text, Output, If, For, Set, Language };
    Kind kind = Text;
    int line = 0;
    QString text;        // Text
    ExprPtr expr;        // Output, Set, Language
    QString format;      // Output: a pattern, or a variable name when formatIsVar
    bool formatIsVar = false;
    QString name;        // Set: variable; For: table
    // Tests and their bodies, tried in order; the first true test wins.
    std::vector<std::pair<ExprPtr, std::vector<Node>>> branches;  // If
    std::vector<Node> children;  // For: body; If: the else part
};

} // namespace

// Built once by Parse and never changed afterwards, so copies of a ReportTemplate can share it.
struct ReportTemplate::Impl
{
    QString name;
    std::vector<Node> body;
    std::vector<Node> footer;
    QStringList languages;                // label languages, in the label table's order
    QHash<QString, QStringList> labels;   // key -> text per language
    QStringList tables;                   // tables read, in order of first use
    struct RefUse
    {
        QString table, column;
        int line;
    };
    std::vector<RefUse> refs;             // every Table.Column, checked before rendering
};

namespace {

[[noreturn]] void fail(const QString &name, int line, const QString &message)
{
    throw Failure(kTemplateError, QStringLiteral("%1 line %2: %3").arg(name).arg(line).arg(message),
                  QStringLiteral("Ruvanta"));
}

// Names start with a letter or underscore, and digits may follow after the first character.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// ---------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------

struct Token
{
    // End is both "no more input" and the state after an error; Ident also covers the words and,
    // or and not.
    enum Kind { End, Number, String, Ident, At, Op };
    Kind kind = End;
    QString text;
    double number = 0;
};

// A recursive descent parser with one token of lookahead in m_tok. Precedence from loosest to
// tightest is or, and, not, comparison, &, + and -, * and /, unary minus, and then primaries.
class ExprParser
{
public:
    ExprParser(const QString &src, const QString &name, int line) : m_src(src), m_name(name), m_line(line)
    {
        // Reading the first token here keeps m_tok the current token from the start.
        next();
    }

    ExprPtr parseAll()
    {
        ExprPtr e = parseOr();
        // The whole source must be one expression, so "a b" fails at "b".
        if (m_tok.kind != Token::End)
            error(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void error(const QString &message) const { fail(m_name, m_line, message); }

    void next()
    {
        // Whitespace between tokens is skipped, and the token is reset to End, so running past the
        // end reads as End.
        while (m_pos < m_src.size() && m_src.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token();
        if (m_pos >= m_src.size())
            return;
        const QChar c = m_src.at(m_pos);
        // A number starts with a digit, or with a dot followed by a digit. It takes every
        // following digit and dot, so "1.2.3" becomes one token and fails. There is no sign or
        // exponent; a leading minus is the unary operator.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_src.size() && m_src.at(m_pos + 1).isDigit())) {
            int end = m_pos;
            while (end < m_src.size() && (m_src.at(end).isDigit() || m_src.at(end) == u'.'))
                ++end;
            bool ok = false;
            m_tok.kind = Token::Number;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            // The C locale keeps the dot as the decimal separator whatever the user's locale is.
            m_tok.number = QLocale::c().toDouble(m_tok.text, &ok);
            if (!ok)
                error(QStringLiteral("\"%1\" is not a number").arg(m_tok.text));
            m_pos = end;
            return;
        }
        // Text runs to the next quote of the same kind, with no escapes, so 'say "hi"' holds the
        // double quotes.
        if (c == u'"' || c == u'\'') {
            const int end = m_src.indexOf(c, m_pos + 1);
            if (end < 0)
                error(QStringLiteral("a text is never closed"));
            m_tok.kind = Token::String;
            m_tok.text = m_src.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return;
        }
        if (isIdentStart(c)) {
            int end = m_pos;
            while (end < m_src.size() && isIdentPart(m_src.at(end)))
                ++end;
            m_tok.kind = Token::Ident;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            m_pos = end;
            return;
        }
        if (c == u'@') {
            ++m_pos;
            m_tok.kind = Token::At;
            m_tok.text = QStringLiteral("@");
            return;
        }
        // Two-character operators are tried first, so "<=" is one token and not "<" followed by
        // "=".
        for (const char *op : {"<=", ">=", "<>"}) {
            if (m_src.mid(m_pos, 2) == QLatin1String(op)) {
                m_tok.kind = Token::Op;
                m_tok.text = QString::fromLatin1(op);
                m_pos += 2;
                return;
            }
        }
        // Any other character outside this set, such as "|" or "%", is an error.
        if (QStringLiteral("+-*/&=<>(),.").contains(c)) {
            m_tok.kind = Token::Op;
            m_tok.text = c;
            ++m_pos;
            return;
        }
        error(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    bool isOp(const char *op) const { return m_tok.kind == Token::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char *w) const { return m_tok.kind == Token::Ident && m_tok.text == QLatin1String(w); }
    void expectOp(const char *op)
    {
        if (!isOp(op))
            error(QStringLiteral("\"%1\" expected").arg(QLatin1String(op)));
        next();
    }

    // Every expression node carries the tag's line, for errors found later in resolve().
    ExprPtr make(Expr::Kind kind) const
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = m_line;
        return e;
    }
    ExprPtr binary(const QString &op, ExprPtr a, ExprPtr b) const
    {
        ExprPtr e = make(Expr::Binary);
        e->op = op;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }

    // Left-associative: "a or b or c" parses as (a or b) or c.
    ExprPtr parseOr()
    {
        ExprPtr e = parseAnd();
        while (isWord("or")) {
            next();
            e = binary(QStringLiteral("or"), std::move(e), parseAnd());
        }
        return e;
    }
    ExprPtr parseAnd()
    {
        ExprPtr e = parseNot();
        while (isWord("and")) {
            next();
            e = binary(QStringLiteral("and"), std::move(e), parseNot());
        }
        return e;
    }
    // not binds looser than comparisons, so "not a = b" means not (a = b); it may repeat, as in
    // "not not a".
    ExprPtr parseNot()
    {
        if (isWord("not")) {
            next();
            ExprPtr e = make(Expr::Unary);
            e->op = QStringLiteral("not");
            e->args.push_back(parseNot());
            return e;
        }
        return parseCompare();
    }
    // At most one comparison: in "a < b < c" the second "<" is left over, and parseAll reports it.
    ExprPtr parseCompare()
    {
        ExprPtr e = parseConcat();
        for (const char *op : {"=", "<>", "<", ">", "<=", ">="}) {
            if (isOp(op)) {
                next();
                return binary(QString::fromLatin1(op), std::move(e), parseConcat());
            }
        }
        return e;
    }
    // & binds looser than arithmetic, so "x & 1 + 2" joins x with 3.
    ExprPtr parseConcat()
    {
        ExprPtr e = parseAdd();
        while (isOp("&")) {
            next();
            e = binary(QStringLiteral("&"), std::move(e), parseAdd());
        }
        return e;
    }
    ExprPtr parseAdd()
    {
        ExprPtr e = parseMul();
        while (isOp("+") || isOp("-")) {
            const QString op = m_tok.text;
            next();
            e = binary(op, std::move(e), parseMul());
        }
        return e;
    }
    ExprPtr parseMul()
    {
        ExprPtr e = parseUnary();
        while (isOp("*") || isOp("/")) {
            const QString op = m_tok.text;
            next();
            e = binary(op, std::move(e), parseUnary());
        }
        return e;
    }
    // Unary minus binds tighter than * and /, so "-2*3" is (-2)*3.
    ExprPtr parseUnary()
    {
        if (isOp("-")) {
            next();
            ExprPtr e = make(Expr::Unary);
            e->op = QStringLiteral("-");
            e->args.push_back(parseUnary());
            return e;
        }
        return parsePrimary();
    }
    ExprPtr parsePrimary()
    {
        if (m_tok.kind == Token::Number || m_tok.kind == Token::String) {
            ExprPtr e = make(Expr::Literal);
            e->literal = m_tok.kind == Token::Number ? Value::num(m_tok.number) : Value::str(m_tok.text);
            next();
            return e;
        }
        // @name is a label; whether it exists is checked in resolve(), once the label table has
        // been read.
        if (m_tok.kind == Token::At) {
            next();
            if (m_tok.kind != Token::Ident)
                error(QStringLiteral("a label name is expected after @"));
            ExprPtr e = make(Expr::Label);
            e->name = m_tok.text;
            next();
            return e;
        }
        if (isOp("(")) {
            next();
            ExprPtr e = parseOr();
            expectOp(")");
            return e;
        }
        if (m_tok.kind != Token::Ident)
            error(m_tok.kind == Token::End ? QStringLiteral("an expression is missing")
                                           : QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        // A name followed by "(" is a call, followed by "." it is Table.Column, and on its own it
        // is a variable.
        const QString word = m_tok.text;
        next();
        if (isOp("(")) {
            next();
            ExprPtr e = make(Expr::Call);
            e->name = word;
            // An empty pair of parentheses gives no arguments; otherwise arguments are
            // comma-separated full expressions.
            if (!isOp(")")) {
                for (;;) {
                    e->args.push_back(parseOr());
                    if (!isOp(","))
                        break;
                    next();
                }
            }
            expectOp(")");
            checkCall(*e);
            return e;
        }
        if (isOp(".")) {
            next();
            if (m_tok.kind != Token::Ident)
                error(QStringLiteral("a column name is expected after \"%1.\"").arg(word));
            ExprPtr e = make(Expr::Ref);
            e->table = word;
            e->column = m_tok.text;
            next();
            return e;
        }
        ExprPtr e = make(Expr::Var);
        e->name = word;
        return e;
    }

    // Checks the name and argument count against the table below, and turns count()'s argument
    // into a table name.
    void checkCall(Expr &e) const
    {
        struct Arity
        {
            const char *name;
            int min, max;
        };
        static const Arity kFunctions[] = {
            {"sum", 1, 1}, {"count", 1, 1}, {"iif", 3, 3}, {"coalesce", 1, 99}, {"today", 0, 0},
        };
        for (const Arity &f : kFunctions) {
            if (e.name != QLatin1String(f.name))
                continue;
            const int n = int(e.args.size());
            if (n < f.min || n > f.max)
                error(QStringLiteral("%1() takes %2 argument(s)").arg(e.name).arg(f.min));
            // sum() must be given a column reference directly, not a computed value.
            if (e.name == QLatin1String("sum") && e.args[0]->kind != Expr::Ref)
                error(QStringLiteral("sum() takes a Table.Column"));
            // count(T) is parsed with T as a variable. Moving it into table and clearing args
            // happens before expression() calls collect(), so T is never checked as an unknown
            // variable; its short name is resolved later through m_counts.
            if (e.name == QLatin1String("count")) {
                if (e.args[0]->kind != Expr::Var)
                    error(QStringLiteral("count() takes a table name"));
                e.table = e.args[0]->name;
                e.args.clear();
            }
            return;
        }
        error(QStringLiteral("unknown function %1()").arg(e.name));
    }

    QString m_src;
    QString m_name;
    int m_line;
    int m_pos = 0;
    Token m_tok;
};

// ---------------------------------------------------------------------------
// Template text
// ---------------------------------------------------------------------------

struct Tag
{
    // keyword is the first word of a {% %} tag, rest is everything after it, trimmed, and line is
    // where the tag opens.
    QString keyword;
    QString rest;
    int line = 0;
};

// Walks the text forward with m_pos, counting lines in m_line, and fills the Impl it was given.
// Names are only gathered while reading and checked at the end.
class TemplateParser
{
public:
    TemplateParser(ReportTemplate::Impl &out, const QString &text) : m_out(out), m_text(text) {}

    // resolve() runs after the whole text is read, so a {% use %}, {% set %} or label table later
    // in the text still counts for earlier uses.
    void parse()
    {
        parseNodes(m_out.body, {});
        resolve();
    }

private:
    // Reads nodes until one of the closing keywords (returned) or the end of
    // the text (an empty keyword).
    Tag parseNodes(std::vector<Node> &into, const QStringList &closers)
    {
        for (;;) {
            // The earliest of the three tag openers decides what comes next; everything before it
            // is literal text.
            const int open = nextOpening();
            if (open < 0) {
                addText(into, m_text.mid(m_pos));
                m_pos = m_text.size();
                // Reaching the end inside a block is an error naming the innermost awaited closer,
                // for example endif.
                if (!closers.isEmpty())
                    fail(m_out.name, m_line, QStringLiteral("{% %1 %} is missing").arg(closers.last()));
                return {};
            }
            addText(into, m_text.mid(m_pos, open - m_pos));
            advanceTo(open);
            const QChar kind = m_text.at(open + 1);
            const QString closeMark = kind == u'{' ? QStringLiteral("}}")
                                      : kind == u'%' ? QStringLiteral("%}")
                                                     : QStringLiteral("#}");
            // The close mark depends on the opener: }} for output, %} for statements, #} for
            // comments.
            const int close = m_text.indexOf(closeMark, open + 2);
            if (close < 0)
                fail(m_out.name, m_line, QStringLiteral("a tag is never closed with %1").arg(closeMark));
            const QString inner = m_text.mid(open + 2, close - open - 2).trimmed();
            // The tag's own line is kept before advancing past it, because a tag may span several
            // lines.
            const int line = m_line;
            advanceTo(close + 2);
            // Comments leave nothing behind.
            if (kind == u'#')
                continue;
            if (kind == u'{') {
                into.push_back(output(inner, line));
                continue;
            }
            Tag tag;
            tag.line = line;
            int space = 0;
            while (space < inner.size() && !inner.at(space).isSpace())
                ++space;
            tag.keyword = inner.left(space);
            tag.rest = inner.mid(space).trimmed();
            // Only the closers this level is waiting for are handed back. Any other closer reaches
            // statement(), which reports it as lacking its opening tag.
            if (closers.contains(tag.keyword))
                return tag;
            statement(into, tag);
        }
    }

    // Returns the position of the nearest "{{", "{%" or "{#" from m_pos, or -1 when none is left.
    int nextOpening() const
    {
        int best = -1;
        for (const char *mark : {"{{", "{%", "{#"}) {
            const int i = m_text.indexOf(QLatin1String(mark), m_pos);
            if (i >= 0 && (best < 0 || i < best))
                best = i;
        }
        return best;
    }

    void advanceTo(int pos)
    {
        // Counts the newlines being passed, so pos must not be behind m_pos.
        m_line += int(QStringView(m_text).mid(m_pos, pos - m_pos).count(u'\n'));
        m_pos = pos;
    }

    static void addText(std::vector<Node> &into, const QString &text)
    {
        // Empty stretches, for example between two adjacent tags, add no node.
        if (text.isEmpty())
            return;
        Node n;
        n.kind = Node::Text;
        n.text = text;
        into.push_back(std::move(n));
    }

    ExprPtr expression(const QString &src, int line)
    {
        // Each expression gets the tag's line, so all its errors report that line.
        ExprParser p(src, m_out.name, line);
        ExprPtr e = p.parseAll();
        // Every expression passes through collect(), so resolve() sees all names in the template.
        collect(*e);
        return e;
    }

    // Notes every name an expression uses, checked once the whole text is read.
    void collect(Expr &e)
    {
        if (e.kind == Expr::Ref)
            m_refs.push_back(&e);
        else if (e.kind == Expr::Var)
            m_vars.push_back(&e);
        else if (e.kind == Expr::Label)
            m_labelUses.push_back(&e);
        else if (e.kind == Expr::Call && e.name == QLatin1String("count"))
            m_counts.push_back(&e);
        for (ExprPtr &a : e.args)
            collect(*a);
    }

    // Example: "x | 0.00" gives the expression x with the format 0.00, and "'a|b'" has no format
    // because that bar is inside quotes.
    Node output(const QString &inner, int line)
    {
        // The format follows the last '|' outside quotes.
        int bar = -1;
        QChar quote;
        for (int i = 0; i < inner.size(); ++i) {
            const QChar c = inner.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'|') {
                bar = i;
            }
        }
        Node n;
        n.kind = Node::Output;
        n.line = line;
        n.expr = expression(bar < 0 ? inner : inner.left(bar), line);
        if (bar >= 0) {
            n.format = inner.mid(bar + 1).trimmed();
            // "$name" takes the format from a variable's text at render time; the name must be
            // known, as resolve() checks.
            if (n.format.startsWith(u'$')) {
                n.formatIsVar = true;
                n.format = n.format.mid(1);
                m_formatVars.push_back({n.format, line});
            }
            // A lone "|" or "|$" with nothing after it is an error.
            if (n.format.isEmpty())
                fail(m_out.name, line, QStringLiteral("a format is missing after |"));
        }
        return n;
    }

    void statement(std::vector<Node> &into, const Tag &tag)
    {
        const QString &k = tag.keyword;
        // Each branch reads its body up to elif, else or endif. An elif starts another round with
        // its own test, and else reads the final part up to endif.
        if (k == QLatin1String("if")) {
            Node n;
            n.kind = Node::If;
            n.line = tag.line;
            Tag cur = tag;
            for (;;) {
                std::vector<Node> part;
                ExprPtr test = expression(cur.rest, cur.line);
                const Tag end = parseNodes(part, {QStringLiteral("elif"), QStringLiteral("else"), QStringLiteral("endif")});
                n.branches.emplace_back(std::move(test), std::move(part));
                if (end.keyword == QLatin1String("elif")) {
                    cur = end;
                    continue;
                }
                if (end.keyword == QLatin1String("else"))
                    parseNodes(n.children, {QStringLiteral("endif")});
                break;
            }
            into.push_back(std::move(n));
        } else if (k == QLatin1String("for")) {
            Node n;
            n.kind = Node::For;
            n.line = tag.line;
            n.name = tag.rest;
            // The loop is named by a table or a short name, made only of name characters;
            // resolve() maps short names to tables.
            if (n.name.isEmpty() || !std::all_of(n.name.cbegin(), n.name.cend(), isIdentPart))
                fail(m_out.name, tag.line, QStringLiteral("{% for %} takes a table name"));
            parseNodes(n.children, {QStringLiteral("endfor")});
            into.push_back(std::move(n));
        } else if (k == QLatin1String("set")) {
            // The name comes before the first "=", so "set x = a = b" stores the comparison a = b
            // in x.
            const int eq = tag.rest.indexOf(u'=');
            const QString name = eq < 0 ? QString() : tag.rest.left(eq).trimmed();
            if (name.isEmpty() || !std::all_of(name.cbegin(), name.cend(), isIdentPart))
                fail(m_out.name, tag.line, QStringLiteral("{% set name = expression %} expected"));
            Node n;
            n.kind = Node::Set;
            n.line = tag.line;
            n.name = name;
            n.expr = expression(tag.rest.mid(eq + 1), tag.line);
            // A set anywhere in the template makes the name known everywhere. Used before its set
            // runs, the name evaluates to Null.
            m_setNames.insert(name);
            into.push_back(std::move(n));
        } else if (k == QLatin1String("language")) {
            Node n;
            n.kind = Node::Language;
            n.line = tag.line;
            n.expr = expression(tag.rest, tag.line);
            into.push_back(std::move(n));
        } else if (k == QLatin1String("use")) {
            // Exactly three words "Table as Name"; a later use of the same Name replaces the
            // earlier table.
            const QStringList words = tag.rest.split(u' ', Qt::SkipEmptyParts);
            if (words.size() != 3 || words.at(1) != QLatin1String("as"))
                fail(m_out.name, tag.line, QStringLiteral("{% use Table as Name %} expected"));
            m_aliases.insert(words.at(2), words.at(0));
        } else if (k == QLatin1String("labels")) {
            labels(tag);
        } else if (k == QLatin1String("footer")) {
            // Only the top-level body counts, so a footer inside an if or a for fails here.
            if (&into != &m_out.body)
                fail(m_out.name, tag.line, QStringLiteral("{% footer %} belongs at the top level"));
            parseNodes(m_out.footer, {QStringLiteral("endfooter")});
        } else if (QStringList{"elif", "else", "endif", "endfor", "endfooter", "endlabels"}.contains(k)) {
            fail(m_out.name, tag.line, QStringLiteral("{% %1 %} without its opening tag").arg(k));
        } else {
            fail(m_out.name, tag.line, QStringLiteral("unknown tag {% %1 %}").arg(k));
        }
    }

    void labels(const Tag &tag)
    {
        // The label table is raw text up to the exact string "{% endlabels %}"; no tags inside it
        // are read.
        const int end = m_text.indexOf(QLatin1String("{% endlabels %}"), m_pos);
        if (end < 0)
            fail(m_out.name, tag.line, QStringLiteral("{% endlabels %} is missing"));
        // Example: the header "Key | en | de" gives the languages en and de, and "Title | Report |
        // Bericht" stores Title with one text per language. A "|" inside a text would split it.
        const QStringList lines = m_text.mid(m_pos, end - m_pos).split(u'\n');
        // Counting starts at the tag's end, so errors in the table point at its own lines.
        int line = m_line;
        bool header = true;
        for (const QString &raw : lines) {
            const QString l = raw.trimmed();
            if (!l.isEmpty()) {
                QStringList cells = l.split(u'|');
                for (QString &c : cells)
                    c = c.trimmed();
                if (header) {
                    if (cells.size() < 2 || cells.first() != QLatin1String("Key"))
                        fail(m_out.name, line, QStringLiteral("the label table starts with Key | <language> | …"));
                    m_out.languages = cells.mid(1);
                    header = false;
                } else {
                    if (cells.size() != m_out.languages.size() + 1)
                        fail(m_out.name, line, QStringLiteral("the label needs %1 texts").arg(m_out.languages.size()));
                    if (m_out.labels.contains(cells.first()))
                        fail(m_out.name, line, QStringLiteral("the label %1 is given twice").arg(cells.first()));
                    m_out.labels.insert(cells.first(), cells.mid(1));
                }
            }
            // Blank lines are skipped but still counted, so line numbers stay right.
            ++line;
        }
        // Moves past the closing tag, counting the table's newlines into m_line.
        advanceTo(end + int(qstrlen("{% endlabels %}")));
    }

    // Resolves table short names and checks every name against what the
    // template defines.
    void resolve()
    {
        auto table = [&](const QString &name) { return m_aliases.value(name, name); };
        auto use = [&](const QString &t) {
            if (!m_out.tables.contains(t))
                m_out.tables << t;
        };
        for (Expr *e : m_refs) {
            e->table = table(e->table);
            use(e->table);
            m_out.refs.push_back({e->table, e->column, e->line});
        }
        for (Expr *e : m_counts) {
            e->table = table(e->table);
            use(e->table);
        }
        // A std::function lets the lambda call itself, walking loop bodies, branch bodies and else
        // parts at any depth.
        std::function<void(std::vector<Node> &)> loops = [&](std::vector<Node> &nodes) {
            for (Node &n : nodes) {
                if (n.kind == Node::For) {
                    n.name = table(n.name);
                    use(n.name);
                }
                loops(n.children);
                for (auto &b : n.branches)
                    loops(b.second);
            }
        };
        loops(m_out.body);
        loops(m_out.footer);
        // Labels, variables and format variables are checked only now, after every set and label
        // table is known.
        for (const Expr *e : m_labelUses)
            if (!m_out.labels.contains(e->name))
                fail(m_out.name, e->line, QStringLiteral("unknown label @%1").arg(e->name));
        for (const Expr *e : m_vars)
            if (!known(e->name))
                fail(m_out.name, e->line, QStringLiteral("unknown name %1").arg(e->name));
        for (const auto &v : m_formatVars)
            if (!known(v.first))
                fail(m_out.name, v.second, QStringLiteral("unknown format variable $%1").arg(v.first));
    }

    bool known(const QString &name) const
    {
        // page and pages are always known names, but Render gives them values only for the footer,
        // so in the body they print empty.
        return m_setNames.contains(name) || name == QLatin1String("page") || name == QLatin1String("pages");
    }

    ReportTemplate::Impl &m_out;
    const QString &m_text;
    int m_pos = 0;
    int m_line = 1;
    QHash<QString, QString> m_aliases;
    QSet<QString> m_setNames;
    std::vector<Expr *> m_refs, m_vars, m_labelUses, m_counts;
    std::vector<std::pair<QString, int>> m_formatVars;
};

// ---------------------------------------------------------------------------
// Rendering
// ---------------------------------------------------------------------------

class Renderer
{
public:
    // One Renderer renders the body and then the footer, so variables and the language set in the
    // body carry over into the footer.
    Renderer(const ReportTemplate::Impl &t, const ReportData &data, const QLocale &locale)
        : m_t(t), m_data(data), m_locale(locale)
    {
    }

    // Must run before run(): evaluation dereferences m_data.table() without checking it, relying
    // on every used table and column having been found here.
    void check() const
    {
        for (const QString &name : m_t.tables)
            if (!m_data.table(name))
                fail(m_t.name, 0, QStringLiteral("the table %1 was not read").arg(name));
        // Tables are checked before columns, so table() is known to exist when column() is called
        // on it.
        for (const auto &r : m_t.refs)
            if (m_data.table(r.table)->column(r.column) < 0)
                fail(m_t.name, r.line, QStringLiteral("the table %1 has no column %2").arg(r.table, r.column));
    }

    QString run(const std::vector<Node> &nodes)
    {
        QString out;
        write(nodes, out);
        return out;
    }

    void setVariable(const QString &name, Value v) { m_vars.insert(name, std::move(v)); }

private:
    void write(const std::vector<Node> &nodes, QString &out)
    {
        for (const Node &n : nodes) {
            switch (n.kind) {
            case Node::Text:
                out += n.text;
                break;
            case Node::Output: {
                const Value v = eval(*n.expr);
                QString pattern = n.format;
                // The variable's text is the pattern; a variable holding a number or date has
                // empty text, which gives default formatting.
                if (n.formatIsVar)
                    pattern = m_vars.value(n.format).text;
                // Values are escaped and line breaks become <br/>, while template text is written
                // as it stands.
                out += htmlText(format(v, pattern));
                break;
            }
            case Node::If: {
                bool done = false;
                for (const auto &b : n.branches) {
                    // Only the first true branch is written; when none is true the else part is,
                    // and it is empty when there was no else.
                    if (eval(*b.first).truthy()) {
                        write(b.second, out);
                        done = true;
                        break;
                    }
                }
                if (!done)
                    write(n.children, out);
                break;
            }
            case Node::For: {
                const ReportData::Table *t = m_data.table(n.name);
                // -1 means the table was not already being walked by an outer loop.
                const int saved = m_rows.value(n.name, -1);
                // An empty table writes the body zero times.
                for (size_t r = 0; r < t->rows.size(); ++r) {
                    m_rows.insert(n.name, int(r));
                    write(n.children, out);
                }
                // An outer loop over the same table gets its row back; otherwise the table leaves
                // m_rows, and references fall back to its first row.
                if (saved < 0)
                    m_rows.remove(n.name);
                else
                    m_rows.insert(n.name, saved);
                break;
            }
            case Node::Set:
                // Variables are not scoped: a set inside a loop or branch stays for the rest of
                // the render.
                m_vars.insert(n.name, eval(*n.expr));
                break;
            case Node::Language:
                // Only text names a language; a number or date gives an empty language, and every
                // label then prints empty.
                m_language = eval(*n.expr).text;
                break;
            }
        }
    }

    static bool isDatePattern(const QString &pattern)
    {
        return pattern == QLatin1String("Short Date") || pattern == QLatin1String("Long Date");
    }

    // Tries a date-time with milliseconds, then without, then a plain date, and keeps only the
    // date part.
    static QDate isoDate(const QString &text)
    {
        const QString t = text.trimmed();
        for (Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
            const QDateTime dt = QDateTime::fromString(t, f);
            if (dt.isValid())
                return dt.date();
        }
        return QDate::fromString(t, Qt::ISODate);
    }

    // A short date is the user's, in the report's language when the system
    // has no regional settings.
    QString formatDate(const QDate &d, const QString &pattern) const
    {
        if (pattern == QLatin1String("Long Date"))
            return longDateLocale().toString(d, QLocale::LongFormat);
        return DateLocale::For(m_locale, m_language).toString(d, QLocale::ShortFormat);
    }

    // A long date names its day and month, so it speaks the report's
    // language whatever the user's locale; the user's locale stays when it is
    // of that language already, so its regional form stays too.
    QLocale longDateLocale() const
    {
        const QLocale::Language language = DateLocale::LanguageOf(m_language);
        if (language == QLocale::AnyLanguage || m_locale.language() == language)
            return m_locale;
        return QLocale(language, m_locale.territory());
    }

    // A number pattern leaves text as it is, so 'x' under 0.00 prints x, and a Date prints as a
    // date under any pattern.
    QString format(const Value &v, const QString &pattern) const
    {
        switch (v.kind) {
        case Value::Null:
            return {};
        case Value::Text: {
            // A date stored as text (ISO 8601, as the feed tables hold it)
            // reads as a date under a date pattern.
            const QDate d = isDatePattern(pattern) ? isoDate(v.text) : QDate();
            return d.isValid() ? formatDate(d, pattern) : v.text;
        }
        case Value::Date:
            return formatDate(v.date, pattern);
        case Value::Number:
            break;
        }
        // A number under a date pattern or no pattern prints through VbFormat::Str15; Currency and
        // Percent are named patterns, and anything else is a VbFormat pattern.
        if (pattern.isEmpty() || isDatePattern(pattern))
            return VbFormat::Str15(v.number, m_locale);
        if (pattern == QLatin1String("Currency"))
            return VbFormat::FormatCurrency(v.number, m_locale);
        if (pattern == QLatin1String("Percent"))
            return VbFormat::Format(v.number, QStringLiteral("0.00%"), m_locale);
        return VbFormat::Format(v.number, pattern, m_locale);
    }

    Value eval(const Expr &e) const
    {
        switch (e.kind) {
        case Expr::Literal:
            return e.literal;
        case Expr::Ref: {
            const ReportData::Table *t = m_data.table(e.table);
            // Outside any loop a reference reads the table's first row, and an empty table gives
            // Null.
            const int row = m_rows.value(e.table, 0);
            if (row < 0 || size_t(row) >= t->rows.size())
                return {};
            return Value::fromVariant(t->rows[size_t(row)].at(t->column(e.column)));
        }
        case Expr::Var:
            return m_vars.value(e.name);
        case Expr::Label: {
            // An unknown language or no language set gives empty text; a known one always has a
            // text, because labels() checked the count.
            const int i = m_t.languages.indexOf(m_language);
            return Value::str(i < 0 ? QString() : m_t.labels.value(e.name).value(i));
        }
        case Expr::Unary: {
            const Value a = eval(*e.args[0]);
            if (e.op == QLatin1String("not"))
                return Value::boolean(!a.truthy());
            // Minus works on numbers and on text that reads as a number; anything else gives Null.
            const auto n = a.asNumber();
            return n ? Value::num(-*n) : Value();
        }
        case Expr::Binary:
            return binary(e);
        case Expr::Call:
            return call(e);
        }
        return {};
    }

    Value binary(const Expr &e) const
    {
        const QString &op = e.op;
        // && and || stop early, so the right side is not evaluated when the left already decides.
        if (op == QLatin1String("and"))
            return Value::boolean(eval(*e.args[0]).truthy() && eval(*e.args[1]).truthy());
        if (op == QLatin1String("or"))
            return Value::boolean(eval(*e.args[0]).truthy() || eval(*e.args[1]).truthy());
        const Value a = eval(*e.args[0]);
        const Value b = eval(*e.args[1]);
        if (op == QLatin1String("&"))
            return Value::str(format(a, {}) + format(b, {}));
        // With a Null operand, arithmetic gives Null and every comparison gives false, so both
        // Null = x and Null <> x are false.
        if (a.kind == Value::Null || b.kind == Value::Null)
            return op.size() == 1 && QStringLiteral("+-*/").contains(op) ? Value() : Value::boolean(false);
        const auto x = a.asNumber();
        const auto y = b.asNumber();
        if (QStringLiteral("+-*/").contains(op) && op.size() == 1) {
            if (!x || !y)
                return {};
            switch (op.at(0).unicode()) {
            case u'+': return Value::num(*x + *y);
            case u'-': return Value::num(*x - *y);
            case u'*': return Value::num(*x * *y);
            // Division by zero gives Null rather than an infinity.
            default: return *y == 0 ? Value() : Value::num(*x / *y);
            }
        }
        // Comparisons: numbers as numbers, anything else as exact text.
        int cmp = 0;
        // Numeric only when both read as numbers and at least one is a Number. So "10" > 9 is
        // true, but "10" > "9" compares text and is false, since "1" sorts before "9".
        if (x && y && (a.kind == Value::Number || b.kind == Value::Number))
            cmp = *x < *y ? -1 : (*x > *y ? 1 : 0);
        else if (a.kind == Value::Date && b.kind == Value::Date)
            cmp = a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
        else
            cmp = QString::compare(format(a, {}), format(b, {}), Qt::CaseSensitive);
        if (op == QLatin1String("="))
            return Value::boolean(cmp == 0);
        if (op == QLatin1String("<>"))
            return Value::boolean(cmp != 0);
        if (op == QLatin1String("<"))
            return Value::boolean(cmp < 0);
        if (op == QLatin1String(">"))
            return Value::boolean(cmp > 0);
        if (op == QLatin1String("<="))
            return Value::boolean(cmp <= 0);
        return Value::boolean(cmp >= 0);
    }

    Value call(const Expr &e) const
    {
        if (e.name == QLatin1String("iif"))
            return eval(*e.args[eval(*e.args[0]).truthy() ? 1 : 2]);
        if (e.name == QLatin1String("coalesce")) {
            for (const ExprPtr &a : e.args) {
                Value v = eval(*a);
                // Empty text is not Null, so coalesce returns it and stops there.
                if (v.kind != Value::Null)
                    return v;
            }
            return {};
        }
        if (e.name == QLatin1String("today"))
            return Value::day(QDate::currentDate());
        if (e.name == QLatin1String("count"))
            return Value::num(double(m_data.table(e.table)->rows.size()));
        // sum(Table.Column): nulls are skipped; null when every row is null.
        const Expr &ref = *e.args[0];
        const ReportData::Table *t = m_data.table(ref.table);
        const int c = t->column(ref.column);
        std::optional<double> total;
        for (const auto &row : t->rows) {
            // Values that do not read as numbers are skipped, so rows 2, Null, 3 sum to 5; when no
            // row has a number the result is Null, printing empty, not 0.
            const auto n = Value::fromVariant(row.at(c)).asNumber();
            if (n)
                total = total.value_or(0) + *n;
        }
        return total ? Value::num(*total) : Value();
    }

    const ReportTemplate::Impl &m_t;
    const ReportData &m_data;
    QLocale m_locale;
    QHash<QString, Value> m_vars;
    QHash<QString, int> m_rows;  // the current row of each table walked by a loop
    // Set by {% language %}; it picks the label texts and the language of dates.
    QString m_language;
};

} // namespace

// Copies share one Impl, which nothing changes after Parse.
ReportTemplate::ReportTemplate() : d(std::make_shared<Impl>()) {}
ReportTemplate::~ReportTemplate() = default;
ReportTemplate::ReportTemplate(const ReportTemplate &) = default;
ReportTemplate &ReportTemplate::operator=(const ReportTemplate &) = default;

ReportTemplate ReportTemplate::Load(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened fails before any parsing, with its path in the message.
    if (!f.open(QIODevice::ReadOnly))
        throw Failure(53, ReportTexts::Get(ReportTexts::TemplateNotRead).arg(path), QStringLiteral("Ruvanta"));
    // The file is read whole as UTF-8, and only its file name, without folders, goes into error
    // messages.
    return Parse(QFileInfo(path).fileName(), QString::fromUtf8(f.readAll()));
}

ReportTemplate ReportTemplate::Parse(const QString &name, const QString &text)
{
    // A parse error throws out of TemplateParser, so a half-built Impl is never returned.
    auto impl = std::make_shared<Impl>();
    impl->name = name;
    TemplateParser(*impl, text).parse();
    ReportTemplate t;
    t.d = std::move(impl);
    return t;
}

QStringList ReportTemplate::Tables() const { return d->tables; }

ReportTemplate::Output ReportTemplate::Render(const ReportData &data, const QLocale &locale) const
{
    Renderer r(*d, data, locale);
    // Checking first means a missing table or column fails before any output is made.
    r.check();
    Output out;
    out.body = r.run(d->body);
    // The markers are set only after the body has been written, so only the footer sees them.
    r.setVariable(QStringLiteral("page"), Value::str(QString(PageMarker)));
    r.setVariable(QStringLiteral("pages"), Value::str(QString(PagesMarker)));
    out.footer = r.run(d->footer);
    return out;
}
