/*
 * Builds a fixed help dialog of five word-wrapped paragraphs on taking class files from SK-Zeugnis
 * and sending grades back, with a print button and a close button. The dialog keeps no state of
 * its own. Printing goes through printSkTips with the working state's printer, and closing accepts
 * the dialog. The print lambda captures the WorkingState reference, so the state has to outlive
 * the dialog.
 */
#include "sktipdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "final/reportexport.h"
#include "state/workingstate.h"

SkTipDialog::SkTipDialog(WorkingState &state, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ysktipp"));
    setWindowTitle(QStringLiteral("SCHULKARTEI-Schülernamen einlesen"));
    auto *layout = new QVBoxLayout(this);
    const QStringList texts = {
        QStringLiteral("Im Zeugnisprogramm von SK (=SCHULKARTEI) gibt es unter \"Datei\" die Möglichkeit, Klassen zu "
                       "exportieren. Dies können Sie einzeln für alle Ihre Klassen machen. Damit haben Sie für jede Ihrer "
                       "Klassen eine Datei z.B. \"RSxxx.DBF\" oder \"xxx.DBF\", wobei xxx die Klassenbezeichnung ist."),
        QStringLiteral("Den Datenträger mit diesen Dateien können Sie benutzen, um die Schreibweise der Schülernamen in "
                       "diesem Programm zu testen. (Denselben Datenträger können Sie natürlich auch wieder zum Transport "
                       "Ihrer Zeugnisdaten nach SK-Zeugnis benutzen.)"),
        QStringLiteral("Also: Für *jede* Ihrer Klassen machen Sie wie oben beschrieben einen Export aus SK-Zeugnis. Dann "
                       "können Sie mit den korrekten Namen einen Import Ihrer Noten in SK-Zeugnis starten."),
        QStringLiteral("Sie können auch die Noten mehrerer Fächer/Klassen auf einmal exportieren. Beim zweiten oder "
                       "mehrmaligen Export werden Sie gefragt, ob Sie die weiteren Daten anhängen möchten oder ob Sie die "
                       "bestehende Exportdatei vorher löschen möchten. (Natürlich werden Sie beim ersten Export eine evtl. "
                       "bestehende alte Datei löschen und bei nachfolgenden Fragen die Daten anhängen.)"),
        QStringLiteral("Zum Datenimport in SK-Zeugnis gehen Sie dort auf \"Daten\", \"Einlesen\", \"Fachnoten aus "
                       "Notenverwaltung\". Dann müssen Sie noch das Speichermedium auswählen (Der Stick hat i.a. den "
                       "höchsten Buchstaben) und \"Noten importieren\" bestätigen.")};
    // Each label gets an object name from its index, "lbl(0)" to "lbl(4)", so a paragraph can be
    // found by its position in the list.
    for (int i = 0; i < texts.size(); ++i) {
        auto *label = new QLabel(texts[i]);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        label->setWordWrap(true);
        // Plain text keeps the quotes and the asterisks around "jede" literal instead of letting
        // them be read as rich text.
        label->setTextFormat(Qt::PlainText);
        // Only the third paragraph, the one telling the teacher to export every class, is
        // emphasised: a quarter larger, bold and dark red.
        if (i == 2) {
            QFont font = label->font();
            font.setPointSizeF(font.pointSizeF() * 1.25);
            font.setBold(true);
            label->setFont(font);
            label->setStyleSheet(QStringLiteral("color: #8b0000"));
        }
        layout->addWidget(label);
    }
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(QStringLiteral("Tipp drucken"));
    print->setObjectName(QStringLiteral("drucken"));
    auto *close = new QPushButton(QStringLiteral("Fenster schließen"));
    close->setObjectName(QStringLiteral("esc"));
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    setMinimumWidth(560);
    // state.printer is dereferenced on each click, not when the dialog is built, so it must point
    // to a printer whenever the button can be pressed.
    connect(print, &QPushButton::clicked, this, [&state] { printSkTips(*state.printer); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}
