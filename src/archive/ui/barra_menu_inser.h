#pragma once

// The record editor's menu: the save, copy, notes and code commands of its buttons, and the
// tables the archive's options offer.

#include <QMenuBar>

class QAbstractButton;
class QAction;

namespace archive::ui {

class BarraMenuInser : public QMenuBar {
    Q_OBJECT
public:
    /// The editor's buttons the items repeat: an item presses its button.
    struct Pulsanti {
        QAbstractButton* salva = nullptr;
        QAbstractButton* duplica = nullptr;
        QAbstractButton* note = nullptr;
        QAbstractButton* codiceCalcolato = nullptr;
        QAbstractButton* nuovoCodice = nullptr;
    };

    BarraMenuInser(const Pulsanti& pulsanti, QWidget* parent);

    /// The items take their buttons' caption, hint, visibility and state, and the tables
    /// follow the archive's options and the mode.
    void aggiorna();

signals:
    /// A command changed the record: the grids show it again.
    void recordCambiato();

private:
    QAction* ripete(QMenu* menu, const QString& nome, QAbstractButton* pulsante);
    QAction* voce(QMenu* menu, const QString& nome, const QString& testo,
                  const QString& suggerimento);

    Pulsanti m_pulsanti;
    QAction* m_Salva1 = nullptr;
    QAction* m_Duplica1 = nullptr;
    QAction* m_VisualizzaNote1 = nullptr;
    QAction* m_VisualizzaGriglia1 = nullptr;
    QAction* m_VisualizzaVuoti1 = nullptr;
    QAction* m_AggiornaTabella1 = nullptr;
    QAction* m_CodiceCalcolato1 = nullptr;
    QAction* m_NuovoCodice1 = nullptr;
};

}  // namespace archive::ui
