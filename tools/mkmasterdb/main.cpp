// Build-time tool: makes the master feed database from the schema and the
// published CSV tables in data/db/.
#include "BuildError.h"
#include "MasterDbBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the master feed database from SQL schema and CSV tables."));
    parser.addHelpOption();
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("SQL schema file."), QStringLiteral("file"));
    const QCommandLineOption reqs(QStringLiteral("requirements"), QStringLiteral("Requirements CSV."), QStringLiteral("file"));
    const QCommandLineOption feeds(QStringLiteral("feeds"), QStringLiteral("Feeds CSV."), QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Database to write."), QStringLiteral("file"));
    parser.addOptions({schema, reqs, feeds, out});
    // process answers --help and exits on an unknown option before any check below.
    parser.process(app);

    QTextStream err(stderr);
    // All four files are required. A missing option exits with 2, which is kept apart from the 1
    // returned for a failed build.
    for (const QCommandLineOption &o : {schema, reqs, feeds, out}) {
        if (!parser.isSet(o)) {
            err << "mkmasterdb: --" << o.names().first() << " is required\n";
            return 2;
        }
    }
    try {
        // The timestamp is taken once, here, so every feed of a build gets the same DateCreated.
        MasterDbBuilder::build({parser.value(schema), parser.value(reqs), parser.value(feeds)},
                               parser.value(out), QDateTime::currentDateTime());
    } catch (const BuildError &e) {
        // Only BuildError is caught. It prints as "file:line: message", or "file: message" when no
        // line applies.
        err << "mkmasterdb: error: " << e.text() << "\n";
        return 1;
    }
    // Returns 0 only after the target has been replaced by the complete database.
    return 0;
}
