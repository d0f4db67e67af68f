#pragma once

// What the letters editor does with the keys, clicks and drops on its text before the text
// sees them: names the edits for the undo items, keeps protected text, opens links and
// dropped files, and makes a typed web address a link.

#include <QObject>
#include <QString>

class QKeyEvent;
class QTextEdit;
class QWidget;

namespace mail::ui {

class AzioniTesto;

class FiltroEditor : public QObject {
public:
    FiltroEditor(AzioniTesto& azioni, QWidget* finestra, QTextEdit* editor);

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool tasto(const QKeyEvent& k);

    AzioniTesto& m_azioni;
    QWidget* m_finestra;
    QTextEdit* m_editor;
    QString m_collegamento;
};

}  // namespace mail::ui
