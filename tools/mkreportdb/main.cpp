// Build-time tool: makes the report database from its schema and the CSV
// files of its static tables.
#include "../mkmasterdb/BuildError.h"
#include "ReportDbBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the report database from an SQL schema and CSV tables."));
    parser.addHelpOption();
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("SQL schema file."), QStringLiteral("file"));
    const QCommandLineOption table(QStringLiteral("table"),
                                   QStringLiteral("CSV file of a static table, named after the table (repeatable)."),
                                   QStringLiteral("file"));
    const QCommandLineOption grouped(QStringLiteral("grouped-table"),
                                     QStringLiteral("Grouped CSV source of a static table, <Table>.grouped.csv, "
                                                    "expanded over the animals and stages (repeatable)."),
                                     QStringLiteral("file"));
    const QCommandLineOption pairs(QStringLiteral("pairs"),
                                   QStringLiteral("Requirement table whose AnimalID and StageID pairs expand the grouped tables."),
                                   QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Database to write."), QStringLiteral("file"));
    parser.addOptions({schema, table, grouped, pairs, out});
    // process handles --help and unknown options by itself, exiting the program; isSet and value
    // are read only after it.
    parser.process(app);

    QTextStream err(stderr);
    // Only --schema and --out are required; with no --table the database holds just the schema.
    for (const QCommandLineOption &o : {schema, out}) {
        if (!parser.isSet(o)) {
            err << "mkreportdb: --" << o.names().first() << " is required\n";
            // Exit code 2 marks a usage error, 1 a build error and 0 success.
            return 2;
        }
    }
    try {
        // An unset --pairs gives an empty string, which build refuses only when a --grouped-table
        // is given.
        ReportDbBuilder::build(parser.value(schema), parser.values(table), parser.value(out), parser.values(grouped),
                               parser.value(pairs));
    } catch (const BuildError &e) {
        // BuildError's text names the file and line at fault; any other exception is not caught
        // here.
        err << "mkreportdb: error: " << e.text() << "\n";
        return 1;
    }
    return 0;
}
