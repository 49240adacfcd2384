#pragma once

#include <QDialog>

struct WorkingState;

// "SCHULKARTEI-Schülernamen einlesen" (ysktipp): how the class files come from SK-Zeugnis and
// the grades go back; prints the guide to the whole export.
class SkTipDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SkTipDialog(WorkingState &state, QWidget *parent = nullptr);
};
