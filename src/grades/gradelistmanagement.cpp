#include "gradelistmanagement.h"

#include "classes/classfile.h"
#include "grades/gradelistfile.h"
#include "platform/fileio.h"
#include "platform/letterfallback.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "state/filecatalog.h"
#include "state/guards.h"
#include "state/workingstate.h"

namespace {

using Result = GradeListConfirmation::Result;

// A refusal of the dialog's input: beep, message, and the dialog stays open.
GradeListConfirmation stayOpen(WorkingState &state, const QString &text, const QString &focus)
{
    state.prompter.beep();
    state.prompter.message(text, Prompter::Icon::Warning);
    return {Result::stayOpen, focus};
}

bool hasName(const QString &name)
{
    return !name.trimmed().isEmpty();
}

// Groups 0..3 of a new grade list: no name, no weight, no tests, every test field empty.
void clearGroups(GradeList &list)
{
    for (GradeGroup &group : list.groups) {
        group.name.clear();
        group.weight.clear();
        group.testCount = 0;
        for (Test &test : group.tests)
            test = Test{QString(), QString(), QString(), QString()};
    }
}

// Test `slot` of group 1 stands for the average of `group`; its stored name, date and weight.
void makeReference(GradeList &list, int slot, int group)
{
    Test &test = list.groups[1].tests[slot];
    test.name = list.groups[group].name;
    test.date = QStringLiteral("***");
    test.weight = QStringLiteral("-") + QString::number(group);
}

// In change mode, group 3 may not appear or vanish where that would overwrite a test of group 1
// with its reference or drop its tests or its reference: the dialog would write the reference
// into a slot that holds a real test, or save fewer groups than hold tests.
std::optional<GradeListConfirmation> refuseLossOfTests(WorkingState &state,
                                                       const GradeList &stored,
                                                       const GradeListForm &form)
{
    const bool hadGroupThree = stored.groupCount >= 3;
    const bool namesGroupThree = hasName(form.groupNames[3]);
    switch (stored.groupMode) {
    case GroupMode::mainWithParts:
        if (namesGroupThree && !hadGroupThree)
            return stayOpen(state,
                            QStringLiteral("Die Notengruppe 3 kann nicht nachträglich angelegt "
                                           "werden, weil ihr Schnitt in der Gruppe 1 eine "
                                           "vorhandene Note überschreiben würde."),
                            QStringLiteral("txt(6)"));
        if (!namesGroupThree && hadGroupThree)
            return stayOpen(state,
                            QStringLiteral("Die Bezeichnung der Notengruppe 3 kann nicht "
                                           "entfernt werden, weil ihr Schnitt in der Gruppe 1 "
                                           "als Note zählt."),
                            QStringLiteral("txt(6)"));
        break;
    case GroupMode::independentGroups:
        if (!namesGroupThree && hadGroupThree && stored.groups[3].testCount > 0)
            return stayOpen(state,
                            QStringLiteral("Die Bezeichnung der Notengruppe 3 kann nicht "
                                           "entfernt werden, weil die Gruppe Noten enthält."),
                            QStringLiteral("txt(6)"));
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Names, weights and reference tests of the groups by the group mode; a refusal when a group
// that the mode needs has no name.
std::optional<GradeListConfirmation> buildGroups(WorkingState &state, GradeList &list,
                                                 const GradeListForm &form, bool changeMode)
{
    if (list.groupMode == GroupMode::noGroups)
        return std::nullopt;
    for (int g = 1; g <= 3; ++g) {
        list.groups[g].name = form.groupNames[g];
        list.groups[g].weight = groupWeightText(form.groupWeights[g]);
    }
    list.groupCount = 2;
    GradeGroup &first = list.groups[1];
    switch (list.groupMode) {
    case GroupMode::mainWithParts:
        if (!hasName(list.groups[2].name))
            return stayOpen(state, QStringLiteral("Bezeichnung fehlt!"), QStringLiteral("txt(4)"));
        makeReference(list, 1, 2);
        if (!changeMode)
            first.testCount = 1;
        if (hasName(list.groups[3].name)) {
            list.groupCount = 3;
            makeReference(list, 2, 3);
            if (!changeMode)
                first.testCount = 2;
        }
        break;
    case GroupMode::twoWithPart:
        if (!hasName(list.groups[3].name))
            return stayOpen(state, QStringLiteral("Bezeichnung fehlt!"), QStringLiteral("txt(6)"));
        list.groupCount = 3;
        makeReference(list, 1, 3);
        if (!changeMode)
            first.testCount = 1;
        break;
    case GroupMode::independentGroups:
        if (hasName(list.groups[3].name))
            list.groupCount = 3;
        break;
    default:
        break;
    }
    return std::nullopt;
}

// Writes `list` as grade list `fileName` with the roster of `activeClass` loaded anew. On a
// cancelled load or write the open grade list is left as it was.
bool writeGradeList(WorkingState &state, const GradeList &list, const QString &fileName)
{
    const GradeList previous = state.gradeList;
    const QString previousFile = state.gradeListFile;
    const GradeListBinding previousRows = state.gradeListRows;
    const bool sameList = fileName == previousFile && previousRows.bound();
    state.gradeList = list;
    state.gradeListFile = fileName;
    if (loadClass(state)) {
        // A changed list keeps each student's results, wherever the class file puts him now;
        // a new list has none yet.
        if (!sameList || !rematchGradeList(state))
            bindGradeListToRoster(state);
        if (saveGradeList(state))
            return true;
    }
    state.gradeList = previous;
    state.gradeListFile = previousFile;
    state.gradeListRows = previousRows;
    return false;
}

} // namespace

void closeGradeList(WorkingState &state)
{
    GradeList &list = state.gradeList;
    clearGradeList(list);
    list.title.clear();
    list.groupCount = 1;
    list.groupMode = GroupMode::noGroups;
    list.dynTest = 0;
    state.gradeListFile.clear();
    state.gradeListRows = GradeListBinding{};
}

bool bindOpenGradeList(WorkingState &state, bool *changed)
{
    if (changed)
        *changed = false;
    const GradeListBinding &binding = state.gradeListRows;
    if (state.gradeListFile.isEmpty() || !binding.bound())
        return true;
    if (binding.designation.compare(state.activeClass, Qt::CaseInsensitive) != 0) {
        // Another class is loaded: the list's own class is loaded again, unless the student
        // window is in the middle of changing a student of the class it shows.
        if (refuseDuringStudentTransaction(state))
            return false;
        const QString previousClass = state.activeClass;
        state.activeClass = binding.designation;
        if (findClass(state) < 0) {
            state.activeClass = previousClass;
            state.dialogResult = 0;
            state.prompter.refuse(QStringLiteral("Zugehörige Klasse nicht gefunden!"));
            closeGradeList(state);
            if (changed)
                *changed = true;
            return false;
        }
        if (changed)
            *changed = true;
        if (!loadClass(state)) {
            // A class read only in part never gets the list's rows.
            closeGradeList(state);
            return false;
        }
    }
    if (!gradeListMatchesRoster(state)) {
        rematchGradeList(state);
        if (changed)
            *changed = true;
    }
    return true;
}

std::optional<QString> chooseNewGradeListFile(WorkingState &state, const QString &designation,
                                              const QString &subject)
{
    refreshCatalog(state);
    const auto isFree = [&](const QString &name) {
        return !state.catalog.gradeListFiles.contains(name, Qt::CaseInsensitive);
    };
    // The subject's own letter is its first letter without accents: Ökonomie has "o".
    const QString plain = LetterFallback::plainLetters(subject.left(2));
    const QChar own = plain.isEmpty() ? QChar() : plain.at(0).toLower();
    if (own >= QLatin1Char('a') && own <= QLatin1Char('z')) {
        const QString name = gradeListFileName(state, own, designation);
        if (isFree(name))
            return name;
    }
    for (char letter = 'a'; letter <= 'y'; ++letter) {
        const QString name = gradeListFileName(state, QLatin1Char(letter), designation);
        if (isFree(name))
            return name;
    }
    return std::nullopt;
}

QString groupWeightText(const QString &typed)
{
    double weight = Numbers::numericValue(typed);
    if (!(weight > 0))
        weight = 0;
    return Numbers::withSign(weight).trimmed() + QLatin1Char('%');
}

GradeListConfirmation confirmGradeListForm(WorkingState &state, const GradeListForm &form,
                                           bool changeMode)
{
    if (form.className.trimmed().isEmpty())
        return stayOpen(state, QStringLiteral("Klasse fehlt!"), QStringLiteral("com"));
    if (!changeMode)
        state.dialogResult = 0;

    const QString previousClass = state.activeClass;
    state.activeClass = form.className.trimmed();
    const int position = findClass(state);
    if (position < 0) {
        state.activeClass = previousClass;
        return stayOpen(state, QStringLiteral("Klasse nicht gefunden!"), QStringLiteral("com"));
    }
    // The class list's own spelling, so that the file name matches the class file's.
    const QString designation = state.classList.at(position);
    state.activeClass = designation;
    if (form.subject.isEmpty()) {
        state.activeClass = previousClass;
        return stayOpen(state, QStringLiteral("Bezeichnung fehlt!"), QStringLiteral("txt(0)"));
    }

    GradeList list = state.gradeList;
    QString fileName = state.gradeListFile;
    if (!changeMode) {
        const std::optional<QString> free = chooseNewGradeListFile(state, designation, form.subject);
        if (!free) {
            state.activeClass = previousClass;
            state.prompter.message(QStringLiteral("In der Klasse ") + designation
                                       + QStringLiteral(" sind schon 25 Notenlisten angelegt, "
                                                        "mehr geht nicht!"),
                                   Prompter::Icon::Error);
            return {Result::closed, {}};
        }
        fileName = *free;
        // A new list starts without results, whatever was open when the dialog was opened.
        clearGradeList(list);
        clearGroups(list);
        list.groupMode = static_cast<GroupMode>(form.groupMode);
        list.groupCount = 1;
    }

    std::optional<GradeListConfirmation> refusal = buildGroups(state, list, form, changeMode);
    if (!refusal && changeMode)
        refusal = refuseLossOfTests(state, state.gradeList, form);
    if (refusal) {
        state.activeClass = previousClass;
        return *refusal;
    }

    list.title = form.subject;
    if (!writeGradeList(state, list, fileName))
        return {Result::stayOpen, {}};
    return {Result::saved, {}};
}

QString gradeListClass(const QString &fileName)
{
    const QString rest = fileName.mid(1);
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    return dot < 0 ? rest : rest.left(dot);
}

bool deleteOpenGradeList(WorkingState &state)
{
    if (state.gradeListFile.isEmpty())
        return false;
    const QString question = QStringLiteral("Soll die Notenliste ") + state.gradeList.title
        + QStringLiteral(" in ") + gradeListClass(state.gradeListFile) + QStringLiteral(" (")
        + state.gradeListFile + QStringLiteral(")") + QStringLiteral(" wirklich gelöscht werden?");
    const Prompter::Answer answer =
        state.prompter.ask(Prompter::Icon::Question, Prompter::Buttons::YesNoCancel,
                           Prompter::programTitle(), question, Prompter::Answer::No);
    if (answer != Prompter::Answer::Yes)
        return false;
    state.files.remove(state.programFile(state.gradeListFile));
    closeGradeList(state);
    return true;
}
