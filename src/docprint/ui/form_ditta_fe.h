#pragma once

// The firm's electronic-invoice settings ("DatiDittaFE.dat"): transmitter, sender, REA,
// non-resident organisation and tax representative.

#include "docprint/ditta_fe.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace docprint::ui {

class TFormDittaFE : public QDialog {
    Q_OBJECT
public:
    /// percorso: the settings file; modifica: the user may change them (else read-only).
    TFormDittaFE(const QString& percorso, bool modifica, QWidget* parent = nullptr);

    [[nodiscard]] DatiDittaFE dati() const;
    [[nodiscard]] bool salvato() const { return m_salvato; }

private:
    void costruisci();
    void mostra(const DatiDittaFE& d);
    void salva();

    QString m_percorso;
    bool m_modifica = false;
    bool m_salvato = false;
    /// Per code 1..47: the text field, or the list, or the tick box that holds it.
    std::array<QLineEdit*, valoriDittaFE + 1> m_testi{};
    QComboBox* m_regime = nullptr;
    QComboBox* m_soci = nullptr;
    QComboBox* m_liquidazione = nullptr;
    QCheckBox* m_personaFisica = nullptr;
    QPushButton* m_salva = nullptr;
    QPushButton* m_annulla = nullptr;
};

/// The settings window, modal; true when it saved them.
bool ApriDatiDittaFE(const QString& percorso, bool modifica);

}  // namespace docprint::ui
