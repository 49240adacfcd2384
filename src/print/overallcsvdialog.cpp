/*
 * Asks for a file and writes the overall list there as a semicolon table. The suggested path lies
 * in "Ausdrucke". If that folder cannot be created, the same file name in the program folder is
 * offered instead. Only the first selected file is used, and a write that fails is reported with
 * the path in native separators.
 */
#include "overallcsvdialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/prompter.h"
#include "print/overallcsv.h"
#include "print/printframe.h"
#include "state/workingstate.h"

void saveOverallListCsv(WorkingState &state, QWidget *parent)
{
    if (!gradeListReadyForPrint(state))
        return;
    QString suggested = OverallCsv::suggestedPath(state);
    // `mkpath` also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(suggested).path()))
        suggested = state.programFile(QFileInfo(suggested).fileName());

    QFileDialog dialog(parent, QStringLiteral("Gesamtliste als Tabelle speichern"));
    dialog.setObjectName(QStringLiteral("csvsave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("Tabellen (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setDirectory(QFileInfo(suggested).path());
    dialog.selectFile(QFileInfo(suggested).fileName());
    // A cancelled dialog, or one that returns no file, writes nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (!OverallCsv::write(state, path))
        state.prompter.message(QStringLiteral("Die Tabelle ") + QDir::toNativeSeparators(path)
                                   + QStringLiteral(" wurde nicht gespeichert; eine vorige Datei ist unverändert."),
                               Prompter::Icon::Warning);
}
