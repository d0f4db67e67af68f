#pragma once

// Page "Prima Nota" of the document printing dialog: the three cash-book posting rows.

#include "docprint/dialogo_stampa.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace docprint::ui {

class PaginaPrimaNota : public QWidget {
    Q_OBJECT
public:
    explicit PaginaPrimaNota(QWidget* parent = nullptr);

    /// The shared posting setting, which a header without a text of its own falls back on,
    /// and where "Salva in default" stores the rows.
    std::function<QString()> condiviso;
    std::function<void(const QString& testo)> salvaCondiviso;
    /// The description of a code in the codes file of an account (its row number).
    std::function<QString(const QString& conto, const QString& codice)> descrizioneCodice;
    /// The code chooser over an account; false when nothing was chosen.
    std::function<bool(const QString& conto, QString& codice)> scegliCodice;

    /// The combos' accounts as "01  Cassa"; the first three characters are the number.
    void impostaConti(const QStringList& voci);
    void ImpostaRegistrazioniPN(const QString& testo);
    [[nodiscard]] QString TestoRegistrazioniPN() const;
    void LeggiRegistrazioniPN(const QString& testata);
    [[nodiscard]] RegistrazioniPN righe() const;

    void AzzeraClick();
    void InizializzaClick();
    /// The rows as the shared setting, then offered as a named configuration.
    void SalvaDefaultClick();
    /// A named configuration into the rows; nothing when none is chosen.
    void LeggiDefaultClick();

private:
    struct Riga {
        QCheckBox* attiva = nullptr;
        QComboBox* conto = nullptr;
        QLineEdit* codice = nullptr;
        QToolButton* scegli = nullptr;
        QLabel* descrizione = nullptr;
    };
    void aggiornaAbilitazione();
    void aggiornaDescrizione(int i);
    void scegli(int i);
    [[nodiscard]] QString numeroConto(int i) const;

    std::array<Riga, 3> m_righe;
    QCheckBox* m_modifica = nullptr;
    QPushButton* m_leggiDef = nullptr;
    QPushButton* m_salvaDef = nullptr;
    QPushButton* m_iniz = nullptr;
    QPushButton* m_azzera = nullptr;
    QLabel* m_aiuto1 = nullptr;
    QLabel* m_aiuto2 = nullptr;
};

}  // namespace docprint::ui
