#pragma once

#include <QDialog>

#include <array>

#include "final/reportexport.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
struct WorkingState;

// "Voreinstellung für SK-Zeugnis" (yskvorgabe): how class, subjects and grade kinds are spelt
// in SK-Zeugnis, saved into "skz_daten.quc" together with the drive chosen in the export dialog.
class SkSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SkSettingsDialog(WorkingState &state, const SkSettings &settings, QString drive, QWidget *parent = nullptr);

    // The settings as saved; valid after the dialog was accepted.
    const SkSettings &settings() const { return m_settings; }

private:
    void takeChange();
    void addSubject();
    void removeSubject();
    void save();

    WorkingState &m_state;
    SkSettings m_settings;
    QString m_drive;
    std::array<QCheckBox *, 2> m_chk = {};
    std::array<QLineEdit *, 4> m_txt = {};
    QListWidget *m_lst = nullptr;
};
