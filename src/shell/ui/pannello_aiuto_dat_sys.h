#pragma once

// The help pane of the settings dialog: the help text of the control or page last pointed at,
// shown while its "Info" box is ticked, and opened whole in the rich-text viewer.

#include <QObject>
#include <QString>

class QCheckBox;
class QTextEdit;

namespace shell::ui {

class PannelloAiutoDatSys : public QObject {
    Q_OBJECT
public:
    /// The box starts ticked by the setting that enables the information panes, and then
    /// shows or hides this pane only.
    PannelloAiutoDatSys(QTextEdit* pannello, QCheckBox* mostra, QObject* parent);

    /// Loads the help text of tag ("FormDatSys" + tag); the same tag again does nothing.
    void mostra(int tag);
    /// Opens the last help text in the rich-text viewer, then loads it again.
    void ingrandisci();
    int ultimo() const { return m_ultimo; }

private:
    void ricarica();

    QTextEdit* m_pannello;
    QCheckBox* m_mostra;
    int m_ultimo = -1;
    QString m_percorso;
};

}  // namespace shell::ui
