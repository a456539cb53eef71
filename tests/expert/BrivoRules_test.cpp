// The first adviser's rules as data: each scale's bands at and around their
// boundaries, the comment each band gives, the lines a ration gets (formats,
// units, the copper rule under molybdenum, the ratio and share rules), and
// the faults a ration's figures must not cause (a missing requirement or
// comment, no dry matter).
#include "ExpertFixture.h"

#include <QLocale>
#include <vector>

#include "expert/ExpertScale.h"
#include "expert/mdlExpert.h"

using namespace experttest;

namespace {

const mdlBrivo::Rule &rule(const char *procedure)
{
    for (const mdlBrivo::Rule &r : mdlBrivo::Rules())
        if (qstrcmp(r.procedure, procedure) == 0)
            return r;
    throw std::runtime_error(std::string("no rule ") + procedure);
}

ReqLevels levels(OptDouble min, OptDouble req, OptDouble max, OptDouble tox) { return {min, req, max, tox}; }

QString label(qint16 code) { return mdlBrivo::GetLabel(code, QStringLiteral("English")); }

} // namespace

// Each scale, band by band: the verdict and the comment ids of the band the
// supply falls in, boundaries strict or not as the bands say.
TEST(BrivoScales, BandsAndTheirComments)
{
    struct Case
    {
        const char *rule;
        bool lamb;
        ReqLevels levels;
        double supply;
        int verdict;
        std::vector<int> comments;  // the band's id, and the one joined to it
    };
    const ReqLevels cu = levels(14, 20, 22, 50);  // copper at 2 kg DM/d; Mid 36
    const ReqLevels ca = levels(2, 3, 10, 20);    // Mid 15
    const ReqLevels iodine = levels(1, 4, 6, 100);  // Mid 53
    const ReqLevels iron = levels(60, 100, std::nullopt, 1000);
    const ReqLevels req10 = levels(6, 10, 12, std::nullopt);
    const ReqLevels tox300 = levels(300, 300, 300, 300);
    const ReqLevels vitD = levels(275, 555, 666, std::nullopt);
    const ReqLevels req100 = levels(100, 100, 100, 100);
    const ReqLevels r2 = levels(std::nullopt, 2, std::nullopt, std::nullopt);
    const ReqLevels none{};
    const Case cases[] = {
        // Six-band scale.
        {"EvalCu", false, cu, 13.99, 506, {561}},
        {"EvalCu", false, cu, 14, 508, {562}},  // the minimum, below 0.9 x Req: GOOD
        {"EvalCu", false, cu, 18, 507, {562}},  // exactly 0.9 x Req
        {"EvalCu", false, cu, 22, 507, {562}},  // exactly 1.1 x Req (and Max)
        {"EvalCu", false, cu, 30, 509, {563, 564}},
        {"EvalCu", false, cu, 36, 511, {565, 566}},  // exactly Mid
        {"EvalCu", false, cu, 50, 512, {567}},
        {"EvalCu", false, cu, 0, 506, {561}},
        {"EvalCa", false, ca, 10, 508, {572}},  // Max, not EXCELLENT: GOOD
        {"EvalCa", false, ca, 15, 511, {574}},
        {"EvalCa", false, ca, 20, 512, {575}},
        {"EvalCa", false, levels(2, 2.1, 10, 20), 1.95, 506, {570}},  // below Min, though within 0.9-1.1 x Req
        {"EvalMg", false, ca, 3, 507, {}},
        {"EvalK", false, ca, 12, 509, {535}},
        {"EvalK", false, ca, 16, 511, {535}},
        {"EvalCo", false, ca, 5, 508, {1900}},
        {"EvalCo", false, ca, 20, 512, {1902}},
        {"EvalMn", false, ca, 12, 509, {}},
        // Requirement scale.
        {"EvalP", false, req10, 8.99, 506, {547}},
        {"EvalP", false, req10, 9, 507, {549}},
        {"EvalP", false, req10, 11, 507, {549}},
        {"EvalP", false, req10, 11.01, 509, {548}},
        {"EvalNa", false, req10, 10, 507, {}},
        {"EvalNa", false, req10, 0, 506, {544}},
        // Iodine: GOOD on both sides of EXCELLENT.
        {"EvalI", false, iodine, 0.99, 506, {551}},
        {"EvalI", false, iodine, 1, 508, {552}},
        {"EvalI", false, iodine, 3.6, 507, {}},
        {"EvalI", false, iodine, 4.5, 508, {}},
        {"EvalI", false, iodine, 6, 508, {}},
        {"EvalI", false, iodine, 7, 509, {}},
        {"EvalI", false, iodine, 53, 511, {553}},
        {"EvalI", false, iodine, 100, 512, {554}},
        // Iron: fractions of the toxic level.
        {"EvalFe", false, iron, 50, 506, {556}},
        {"EvalFe", false, iron, 100, 507, {}},
        {"EvalFe", false, iron, 499, 508, {}},
        {"EvalFe", false, iron, 500, 509, {557}},
        {"EvalFe", false, iron, 750, 511, {558}},
        {"EvalFe", false, iron, 1000, 512, {559}},
        // Toxic fraction: no WEAK band.
        {"EvalF", false, tox300, 0, 507, {577}},
        {"EvalF", false, tox300, 75, 507, {577}},
        {"EvalF", false, tox300, 150, 508, {578}},
        {"EvalF", false, tox300, 225, 509, {579}},
        {"EvalF", false, tox300, 299, 511, {579}},
        {"EvalF", false, tox300, 300, 512, {581}},
        {"EvalMo", false, tox300, 150, 508, {1904}},
        // Vitamins.
        {"EvalVitD", false, vitD, 500, 507, {1933}},
        {"EvalVitD", false, vitD, 300, 508, {1933}},
        {"EvalVitD", false, vitD, 700, 509, {1934}},
        {"EvalVitD", false, vitD, 250, 506, {1932}},
        {"EvalVitE", false, req100, 49, 506, {1936}},
        {"EvalVitE", false, req100, 50, 508, {1937}},
        {"EvalVitE", false, req100, 100, 507, {1938}},
        {"EvalVitE", false, req100, 150, 508, {1939}},
        {"EvalVitE", false, req100, 160, 509, {1940}},
        {"EvalVitA", false, req100, 40, 506, {1942}},
        {"EvalVitA", false, req100, 70, 508, {1944}},
        {"EvalVitA", false, req100, 130, 508, {1944}},
        {"EvalVitA", false, req100, 100, 507, {1943}},
        {"EvalVitA", false, req100, 151, 509, {1945}},
        // Energy and protein against the requirement R.
        {"EvalEM", false, r2, 1.9, 505, {1909}},
        {"EvalEM", false, r2, 1.96, 506, {1910}},
        {"EvalEM", false, r2, 2.0, 507, {1911}},
        {"EvalEM", false, r2, 2.04, 508, {1912}},
        {"EvalEM", false, r2, 2.2, 509, {1913}},
        {"EvalEM", false, r2, 2.21, 511, {1914}},
        {"EvalCP", false, r2, 1.89, 505, {1924}},
        {"EvalCP", false, r2, 1.9, 506, {1925}},
        {"EvalCP", false, r2, 1.96, 508, {1926}},
        {"EvalCP", false, r2, 2.0, 507, {1927}},
        {"EvalCP", false, r2, 2.5, 508, {1928}},
        {"EvalCP", false, r2, 3.0, 509, {1929}},
        {"EvalCP", false, r2, 3.01, 511, {1930}},
        // Shares and the ratio.
        {"EvalForageShare", false, none, 0.8, 507, {520}},
        {"EvalForageShare", false, none, 0.6, 508, {521}},
        {"EvalForageShare", false, none, 0.4, 506, {522}},
        {"EvalForageShare", false, none, 0.39, 505, {523}},
        {"EvalForageShare", true, none, 0.25, 509, {524}},
        {"EvalForageShare", true, none, 0.15, 507, {525}},
        {"EvalForageShare", true, none, 0.05, 506, {526}},
        {"EvalForageShare", true, none, 0.049, 510, {527}},
        {"EvalCaP", false, none, 0.99, 505, {1918}},
        {"EvalCaP", false, none, 1, 506, {1919}},
        {"EvalCaP", false, none, 2.5, 507, {1920}},
        {"EvalCaP", false, none, 6, 507, {1920}},
        {"EvalCaP", false, none, 6.01, 509, {1921}},
        {"EvalADF", false, none, 0.15, 505, {513}},
        {"EvalADF", false, none, 0.18, 506, {514}},
        {"EvalADF", false, none, 0.19, 507, {515}},
        {"EvalADF", false, none, 0.37, 508, {516}},
        {"EvalADF", false, none, 0.38, 509, {517}},
        {"EvalADF", true, none, 0.2, 503, {518}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << (c.lamb ? " (lamb) " : " ") << c.supply);
        const mdlBrivo::Rule &r = rule(c.rule);
        const ExpertScale::Scale &scale = c.lamb ? r.lambScale : r.scale;
        const auto &comments = c.lamb ? r.lambComments : r.comments;
        ExpertScale::Measures m;
        m.supply = c.supply;
        m.levels = c.levels;
        const std::optional<int> band = ExpertScale::Judge(scale, m);
        ASSERT_TRUE(band.has_value());
        EXPECT_EQ(scale.bands[size_t(*band)].verdict, c.verdict);
        ASSERT_EQ(comments.size(), scale.bands.size());
        std::vector<int> ids;
        for (int id : {comments[size_t(*band)].id, comments[size_t(*band)].joined})
            if (id)
                ids.push_back(id);
        EXPECT_EQ(ids, c.comments);
    }
}

// A scale that reads a level the animal lacks, or one at zero, gives no
// verdict rather than a guess.
TEST(BrivoScales, NoVerdictWithoutItsLevels)
{
    struct Case
    {
        const char *rule;
        ReqLevels levels;
    };
    const Case cases[] = {
        {"EvalP", levels(6, std::nullopt, 12, std::nullopt)},
        {"EvalEM", levels(std::nullopt, 0.0, std::nullopt, std::nullopt)},
        {"EvalCu", levels(0, 0, 0, 0)},
        {"EvalFe", levels(60, 100, std::nullopt, std::nullopt)},
    };
    for (const Case &c : cases) {
        ExpertScale::Measures m;
        m.supply = 5;
        m.levels = c.levels;
        EXPECT_FALSE(ExpertScale::Judge(rule(c.rule).scale, m).has_value()) << c.rule;
    }
}

// The figures of a line, by nutrient key, unit setting and language.
TEST(ExpertLines, FormatsAndUnits)
{
    const QLocale fr(QLocale::French, QLocale::France);
    struct Case
    {
        const char *key;
        OptDouble supply;
        OptDouble req;  // none: no levels handed in
        const char *language;
        const char *units;
        QLocale locale;
        const char *supplyText;
        const char *reqText;
        const char *percText;
    };
    const Case cases[] = {
        {"EM", 4.2, 4.0, "English", "Metric", QLocale::c(), "4.2 Mcal", "4.0 Mcal", "105.00%"},
        {"CP", 12.345, 12, "English", "Metric", QLocale::c(), "12.35 g", "12.0 g", "102.88%"},
        // Grams become ounces for protein and the macro minerals only.
        {"Ca", 28.35, 28.35, "French", "US", fr, "1,0 on", "1,0 on", "100,00%"},
        {"Ca", 28.35, 56.7, "English", "US", QLocale::c(), "1.0 on", "2.0 on", "50.00%"},
        {"Cu", 30, 20, "English", "US", QLocale::c(), "30.0 mg", "20.0 mg", "150.00%"},
        {"Mo", 3, 10, "English", "Metric", QLocale::c(), "3.0 mg", "10.0 mg", "30.00%"},
        {"F", 1.234, 300, "English", "Metric", QLocale::c(), "1.23 mg", "300.0 mg", "0.41%"},
        {"VitA", 1234.56, 1000, "English", "Metric", QLocale::c(), "1234.6 IU", "1000.0 IU", "123.46%"},
        {"VitA", 1234.56, 1000, "French", "Metric", fr, "1234,6 UI", "1000,0 UI", "123,46%"},
        {"VitE", 10, 20, "Other", "Metric", QLocale::c(), "10.0", "20.0", "50.00%"},
        // Shares: the supply alone.
        {"Forage", 0.6, std::nullopt, "English", "Metric", QLocale::c(), "60.00%", "", ""},
        {"ADF", 0.2512, std::nullopt, "English", "Metric", QLocale::c(), "25.12%", "", ""},
        // An absent supply: the requirement alone; a zero requirement: no share.
        {"P", std::nullopt, 4, "English", "Metric", QLocale::c(), "", "4.0 g", ""},
        {"Mg", 2, 0.0, "English", "Metric", QLocale::c(), "2.0 g", "0.0 g", ""},
        {"Zn", 0.0, 40, "English", "Metric", QLocale::c(), "0.0 mg", "40.0 mg", "0.00%"},
        // An unknown key: the heading only.
        {"Starch", 5, 5, "English", "Metric", QLocale::c(), "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.language << " " << c.units);
        ExpertDetails rows;
        ReqLevels lv{};
        lv[1] = c.req;
        const ExpertSettings s{QString::fromLatin1(c.language), QStringLiteral("Metric"), QStringLiteral("Metric"),
                               QString::fromLatin1(c.units), c.locale};
        const ExpertDetail &row = mdlExpert::AddExpertDetail(QString::fromLatin1(c.key), QStringLiteral("Heading"), rows,
                                                             c.supply, c.req ? &lv : nullptr, s);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(row.Nutrient, "Heading");
        EXPECT_EQ(row.Supply, QString::fromUtf8(c.supplyText));
        EXPECT_EQ(row.Req, QString::fromUtf8(c.reqText));
        EXPECT_EQ(row.Perc, QString::fromUtf8(c.percText));
        EXPECT_TRUE(row.Eval.isNull());
    }
}

// Every comment a rule can write is in the shipped comment table, in both
// languages and never empty; the table holds nothing else.
TEST(BrivoComments, EveryIdARuleUsesIsWrittenInBothLanguages)
{
    QSet<int> used{mdlBrivo::MolybdenumNote};
    for (const mdlBrivo::Rule &r : mdlBrivo::Rules())
        for (const auto &comments : {r.comments, r.lambComments})
            for (const mdlBrivo::BandComment &c : comments)
                for (int id : {int(c.id), int(c.joined)})
                    if (id)
                        used.insert(id);
    EXPECT_EQ(used.size(), 104);
    for (const char *language : {"French", "English"}) {
        SCOPED_TRACE(language);
        const mdlBrivo::Comments comments = shippedComments(QString::fromLatin1(language));
        EXPECT_EQ(QSet<int>(comments.keyBegin(), comments.keyEnd()), used);
        for (int id : used)
            EXPECT_FALSE(comments.value(id).trimmed().isEmpty()) << id;
    }
}

// Every rule has one comment entry per band, and the rules run in the
// report's order.
TEST(BrivoRulesTable, OrderAndShape)
{
    QStringList order;
    for (const mdlBrivo::Rule &r : mdlBrivo::Rules()) {
        order << QString::fromLatin1(r.procedure);
        EXPECT_EQ(r.comments.size(), r.scale.bands.size()) << r.procedure;
        EXPECT_EQ(r.lambComments.size(), r.lambScale.bands.size()) << r.procedure;
        EXPECT_FALSE(mdlBrivo::GetLabel(r.heading, "French").isEmpty()) << r.procedure;
        EXPECT_FALSE(mdlBrivo::GetLabel(r.heading, "English").isEmpty()) << r.procedure;
    }
    EXPECT_EQ(order, QStringList({"EvalForageShare", "EvalEM", "EvalCP", "EvalCa", "EvalP", "EvalCaP", "EvalADF", "EvalNa",
                                  "EvalMg", "EvalK", "EvalS", "EvalI", "EvalFe", "EvalCu", "EvalMo", "EvalCo", "EvalMn",
                                  "EvalZn", "EvalSe", "EvalF", "EvalVitA", "EvalVitD", "EvalVitE"}));
    EXPECT_EQ(mdlBrivo::GetLabel(1903, "English"), "Molybdenum");
    EXPECT_EQ(mdlBrivo::GetLabel(519, "English"), "Percentage\r\nof forage");
    EXPECT_EQ(mdlBrivo::GetLabel(503, "French"), "ND");
    EXPECT_EQ(mdlBrivo::GetLabel(509, "German"), "");
    EXPECT_EQ(mdlBrivo::GetLabel(504, "English"), "");
}

class BrivoEvaluate : public ExpertTest
{
protected:
    // A ewe at flushing, 90 kg: 2 kg DM/d, so copper's levels are 14, 20,
    // 22 and 50 mg/d; EM 4.2 Mcal/d and CP 177 g/d in the table.
    static std::shared_ptr<clsNRCSheep> ewe() { return animal("Ewe", "Flush", "W90"); }

    ExpertDetails evaluate(const std::shared_ptr<clsRationSheep> &r, const QString &language = QStringLiteral("English"))
    {
        clsGlobal().setLanguage(language);
        return mdlBrivo::Evaluate(*r, shippedComments(language), settings(language));
    }
    QString comment(int id, const QString &language = QStringLiteral("English"))
    {
        return shippedComments(language).value(id);
    }
};

// Copper: 30 mg/d is HIGH against 14 / 20 / 22 / 50 (Mid 36); with 3 mg/d of
// molybdenum the bands read 28 / 40 / 44 / 100 and it is GOOD, the comment
// opening with the molybdenum note; 2.99 mg/d changes nothing. The line
// shows the requirement undoubled.
TEST_F(BrivoEvaluate, CopperUnderMolybdenum)
{
    struct Case
    {
        OptDouble mo;  // mg/kg DM of the concentrate (2 kg DM/d)
        int verdict;
        QString comment;
    };
    const Case cases[] = {
        {std::nullopt, 509, comment(563) + "\n" + comment(564)},
        {1.495, 509, comment(563) + "\n" + comment(564)},  // 2.99 mg/d
        {1.5, 508, comment(568) + "\r" + comment(562)},    // 3 mg/d
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mo ? *c.mo : -1);
        auto forage = feed("Forage", 3.0, {{FeedNutrient::Cu, 10}});
        auto grain = feed("Energy", 2.0);
        if (c.mo)
            grain->setNutrient(FeedNutrient::Mo, *c.mo);
        const ExpertDetails rows = evaluate(ration(ewe(), {forage, grain}));
        const ExpertDetail *cu = line(rows, "Copper");
        ASSERT_NE(cu, nullptr);
        EXPECT_EQ(cu->Supply, "30.0 mg");
        EXPECT_EQ(cu->Req, "20.0 mg");
        EXPECT_EQ(cu->Perc, "150.00%");
        EXPECT_EQ(cu->Eval, label(qint16(c.verdict)));
        EXPECT_EQ(cu->Comment, c.comment);
        // The molybdenum line keeps its own levels.
        EXPECT_EQ(line(rows, "Molybdenum") != nullptr, c.mo.has_value());
    }
}

// The ration-level rules on a ewe with 3 kg DM of forage and 2 kg of
// grain: forage share, energy and protein against the unadjusted
// requirement, the Ca:P ratio and its not-computable cases.
TEST_F(BrivoEvaluate, RationLevelRules)
{
    // Adjusters change nothing here.
    clsGlobal().setAdjuster("E", "Ewe", "Flush", 120);
    clsGlobal().setAdjuster("P", "Ewe", "Flush", 80);
    struct Case
    {
        OptDouble ca, p;  // % of the grain's DM
        const char *supply;
        const char *eval;
        int comment;
    };
    const Case cases[] = {
        {0.5, 0.2, "2.50 : 1", "EXCELLENT", 1920},
        {0.5, 0.0, "", "", 503},
        {0.0, 0.2, "0", "", 503},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.supply);
        auto forage = feed("Forage", 3.0, {{FeedNutrient::ADF, 30}});
        auto grain = feed("Energy", 2.0, {{FeedNutrient::Ca, *c.ca}, {FeedNutrient::P, *c.p}, {FeedNutrient::ADF, 5}});
        const ExpertDetails rows = evaluate(ration(ewe(), {forage, grain}));
        ASSERT_FALSE(rows.empty());
        // No energy or protein value in any feed: the lines are written
        // against the table's requirement, rated as nothing supplied.
        EXPECT_EQ(rows[0].Nutrient, "Percentage\r\nof forage");
        EXPECT_EQ(rows[0].Supply, "60.00%");
        EXPECT_EQ(rows[0].Eval, "GOOD");
        EXPECT_EQ(rows[0].Comment, comment(521));
        const ExpertDetail *em = line(rows, "Energy");
        ASSERT_NE(em, nullptr);
        EXPECT_EQ(em->Supply, "0.0 Mcal");
        EXPECT_EQ(em->Req, "4.2 Mcal");
        EXPECT_EQ(em->Perc, "0.00%");
        EXPECT_EQ(em->Eval, "REALLY WEAK");
        EXPECT_EQ(em->Comment, comment(1909));
        const ExpertDetail *cp = line(rows, "Protein");
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->Req, "177.0 g");
        const ExpertDetail *ratio = line(rows, "Ca:P Ratio");
        ASSERT_NE(ratio, nullptr);
        EXPECT_EQ(ratio->Supply, QString::fromLatin1(c.supply));
        EXPECT_TRUE(ratio->Req.isNull());
        EXPECT_TRUE(ratio->Perc.isNull());
        EXPECT_EQ(ratio->Eval, QString::fromLatin1(c.eval));
        EXPECT_EQ(ratio->Comment, c.comment == 503 ? QStringLiteral("N/A") : comment(c.comment));
        // ADF: 0.6 x 30 + 0.4 x 5 = 20 % of DM.
        const ExpertDetail *adf = line(rows, "Fiber (ADF)");
        ASSERT_NE(adf, nullptr);
        EXPECT_EQ(adf->Supply, "20.00%");
        EXPECT_EQ(adf->Eval, "EXCELLENT");
        EXPECT_TRUE(adf->Req.isNull());
    }
}

// Lines come in the rules' order; a nutrient no feed has gets no line;
// lambs get ADF "N/A" (ND), ewe lambs are judged as ewes; French words and
// units.
TEST_F(BrivoEvaluate, LinesByAnimalAndLanguage)
{
    auto hay = feed("Forage", 0.2, {{FeedNutrient::ADF, 30}, {FeedNutrient::Ca, 0.5}, {FeedNutrient::VitE, 20}});
    auto grain = feed("Energy", 0.8, {{FeedNutrient::EM, 3.0}, {FeedNutrient::CP, 12}, {FeedNutrient::P, 0.4}});
    const ExpertDetails lamb = evaluate(ration(animal("Lamb", "Finishing", "W30"), {hay, grain}));
    QStringList headings;
    for (const ExpertDetail &r : lamb)
        headings << r.Nutrient;
    EXPECT_EQ(headings, QStringList({"Percentage\r\nof forage", "Energy", "Protein", "Calcium", "Phosphorus",
                                     "Ca:P Ratio", "Fiber (ADF)", "Vitamin E"}));
    EXPECT_EQ(lamb[0].Eval, "EXCELLENT");  // 20 % forage for a lamb
    const ExpertDetail *adf = line(lamb, "Fiber (ADF)");
    ASSERT_NE(adf, nullptr);
    EXPECT_EQ(adf->Eval, "N/A");
    EXPECT_EQ(adf->Comment, comment(518));
    EXPECT_FALSE(adf->Rating.has_value());

    const ExpertDetails eweLamb =
        evaluate(ration(animal("EweLamb", "EarlyGest", "W40"), {hay, grain}), QStringLiteral("French"));
    ASSERT_FALSE(eweLamb.empty());
    EXPECT_EQ(eweLamb[0].Nutrient, "Pourcentage\r\nde fourrage");
    EXPECT_EQ(eweLamb[0].Eval, "TRES FAIBLE");  // 20 % forage for the ewe class
    EXPECT_EQ(eweLamb[0].Comment, comment(523, "French"));
    const ExpertDetail *vitE = line(eweLamb, "Vitamine E");
    ASSERT_NE(vitE, nullptr);
    EXPECT_TRUE(vitE->Supply.endsWith(" UI"));
    const ExpertDetail *fiber = line(eweLamb, "Fibre (ADF)");
    ASSERT_NE(fiber, nullptr);
    EXPECT_NE(fiber->Eval, "ND");
}

// No requirement row for the animal (nothing read, no intake): every line
// is still written, without share or verdict where the requirement is
// missing or zero; vitamin D, whose levels are fixed, is still rated. Feeds
// without dry matter give the forage share no figure. A comment missing
// from the table leaves the comment empty and keeps the verdict.
TEST_F(BrivoEvaluate, MissingRequirementsDryMatterAndComments)
{
    auto unknown = animal("Ewe", "Maint", "W999");
    ASSERT_FALSE(unknown->RowFound());
    auto hay = feed("Forage", 0.0, {{FeedNutrient::Ca, 0.5}, {FeedNutrient::Mg, 0.2}, {FeedNutrient::VitD, 1000}});
    auto grain = feed("Energy", 0.0, {{FeedNutrient::EM, 3.0}});
    ExpertDetails rows;
    ASSERT_NO_THROW(rows = evaluate(ration(unknown, {hay, grain})));
    QStringList headings;
    for (const ExpertDetail &r : rows)
        headings << r.Nutrient;
    EXPECT_EQ(headings, QStringList({"Percentage\r\nof forage", "Energy", "Protein", "Calcium", "Magnesium",
                                     "Vitamin D"}));
    EXPECT_TRUE(rows[0].Supply.isNull());
    EXPECT_TRUE(rows[0].Eval.isNull());
    for (const char *heading : {"Energy", "Calcium", "Magnesium"}) {
        const ExpertDetail *r = line(rows, heading);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->Perc.isNull()) << heading;
        EXPECT_TRUE(r->Eval.isNull()) << heading;
        EXPECT_TRUE(r->Comment.isNull()) << heading;
    }
    EXPECT_EQ(line(rows, "Magnesium")->Req, "0.0 g");
    EXPECT_TRUE(line(rows, "Calcium")->Req.isNull());

    // Comments of another table: the verdict stays, the comment is empty.
    auto ewe90 = ewe();
    auto forage = feed("Forage", 3.0, {{FeedNutrient::Cu, 10}});
    auto grain2 = feed("Energy", 2.0);
    const ExpertDetails noComments = mdlBrivo::Evaluate(*ration(ewe90, {forage, grain2}), {}, settings("English"));
    const ExpertDetail *cu = line(noComments, "Copper");
    ASSERT_NE(cu, nullptr);
    EXPECT_EQ(cu->Eval, "HIGH");
    EXPECT_TRUE(cu->Comment.isEmpty());
}

// The forage share adds each feed's quantity to a single-precision total,
// rounding once per feed. Here that gives 0.600000024 (GOOD); rounding each
// quantity to single before adding would give 0.599999964 (WEAK).
TEST_F(BrivoEvaluate, ForageShareRoundsOncePerFeed)
{
    auto ration = std::make_shared<clsRationSheep>();
    ration->setAnimal(ewe());
    // Fixed feeds first, then floating ones, as the rule adds them.
    auto fix = std::make_shared<clsRationSheep::FeedDict>();
    fix->Add("Forage", feed("Forage", 1.434352542334553));
    fix->Add("Energy", feed("Energy", 1.5562819912340653));
    auto flt = std::make_shared<clsRationSheep::FeedDict>();
    flt->Add("Forage", feed("Forage", 1.612680483891094));
    flt->Add("Energy", feed("Energy", 0.47507335958303276));
    ration->setFixFeeds(fix);
    ration->setFltFeeds(flt);
    const ExpertDetails rows = evaluate(ration);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].Item, "Forage");
    EXPECT_EQ(rows[0].Supply, "60.00%");
    EXPECT_EQ(rows[0].Eval, "GOOD");
    EXPECT_EQ(rows[0].Comment, comment(521));
}
