/*
 * Builds an open grade list and roster of class 7b in a WorkingState that asks the fixture's
 * scripted prompter and prints on its recording device. Tests add results with addTest or
 * fillTests and script the questions with confirm and chooseOrientation before printing.
 */
#include "printfixture.h"

PrintFixture::PrintFixture(int students, GroupMode mode, int groups)
    : state(std::make_unique<WorkingState>(prompter))
{
    state->printer = &printer;
    state->settings.schoolYear = QStringLiteral("07");
    state->activeClass = QStringLiteral("7b");
    state->gradeListFile = QStringLiteral("m7b.n07");
    GradeList &l = list();
    l.title = QStringLiteral("Mathematik");
    l.groupMode = mode;
    l.groupCount = qint16(groups);
    for (int g = 1; g <= groups; ++g) {
        l.groups[g].name = QStringLiteral("Gruppe%1").arg(g);
        l.groups[g].weight = QStringLiteral("100%");
    }
    state->roster.count = students;
    for (int k = 1; k <= students; ++k) {
        // Numbers are padded to two digits: student 3 is "mSchueler03, Kim" with number " 3".
        state->roster.students[k].nameField = QStringLiteral("mSchueler%1, Kim").arg(k, 2, 10, QLatin1Char('0'));
        state->roster.students[k].studentNumber = QStringLiteral(" %1").arg(k);
    }
}

int PrintFixture::addTest(int g, const QList<int> &results, const QString &weight, const QString &name)
{
    GradeGroup &group = list().groups[g];
    const int t = ++group.testCount;
    group.tests[t].name = name.isEmpty() ? QStringLiteral("KA%1").arg(t) : name;
    group.tests[t].date = QStringLiteral("1.%1.").arg(t);
    group.tests[t].weight = weight;
    group.tests[t].scoring = QStringLiteral("0");
    // Every row up to maxRows is written, so results {200, 300} give rows 1 and 2 those grades and
    // every later row -1.
    for (int s = 1; s <= GradeList::maxRows; ++s)
        list().cell(s, g, t).value = qint16(s <= results.size() ? results[s - 1] : -1);
    return t;
}

void PrintFixture::fillTests(int g, int count)
{
    // Does nothing when the group already has `count` tests or more.
    while (list().groups[g].testCount < count)
        addTest(g, QList<int>(state->roster.count, 200));
}

void PrintFixture::confirm(Prompter::Answer answer)
{
    // This text follows the title and class set in the constructor, so changing either of them
    // means changing this text too.
    prompter.expect(answer, QStringLiteral("Mathematik in Klasse 7b\n"));
}

void PrintFixture::chooseOrientation(bool landscape)
{
    prompter.expect(landscape ? Prompter::Answer::Yes : Prompter::Answer::No,
                    QStringLiteral("Listen im Querformat drucken?"));
}
