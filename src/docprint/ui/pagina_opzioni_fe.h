#pragma once

// The "Parametri" and "Altri Dati" pages of the electronic-invoice creation window: the
// window's program-wide options, and the document status, XML name and exchange-system data.

#include "docprint/creazione_fe.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace docprint::ui {

/// The "Parametri" page; "Altri ..." and CheckBox1_Parm sit on the "Dati" page.
class PaginaParametriFE : public QWidget {
    Q_OBJECT
public:
    explicit PaginaParametriFE(QWidget* parent = nullptr);

    void mostra(const OpzioniFinestraFE& o);
    void leggi(OpzioniFinestraFE& o) const;

signals:
    void cambiata();

private:
    QCheckBox* m_lineeDdt = nullptr;
    QCheckBox* m_visPec = nullptr;
    QCheckBox* m_datiOrd = nullptr;
    QButtonGroup* m_anteprima = nullptr;
    QButtonGroup* m_link = nullptr;
    QButtonGroup* m_enasarco = nullptr;
    QButtonGroup* m_pec = nullptr;
    std::array<QCheckBox*, 6> m_controlli{};
    QCheckBox* m_causaleAgg = nullptr;
    QLineEdit* m_testoCausaleAgg = nullptr;
};

/// What the "Altri Dati" page shows and lets change.
struct StatoAltriDatiFE {
    bool modificabile = true;
    bool fatturaVendita = true;     ///< document type 1: the status list shows
    bool comandiRiservati = false;  ///< ComandiRiservatiOk: "Salva" shows
};

class PaginaAltriDatiFE : public QWidget {
    Q_OBJECT
public:
    explicit PaginaAltriDatiFE(QWidget* parent = nullptr);

    void mostra(const DatiSdIFE& sdi, const QString& nomeXml, const StatoAltriDatiFE& s);
    void leggi(DatiSdIFE& sdi) const;
    /// The XML name typed, when "Salva" is ticked; else empty.
    [[nodiscard]] QString nomeXmlDaSalvare() const;
    [[nodiscard]] bool bloccata() const;
    void mostraNomeXml(const QString& nome);

signals:
    void bloccoCambiato(bool bloccata);

private:
    void aggiornaStati();

    StatoAltriDatiFE m_stato;
    DatiSdIFE m_letti;
    QLabel* m_etichettaStato = nullptr;
    QComboBox* m_statoFE = nullptr;
    QLineEdit* m_nomeXml = nullptr;
    QCheckBox* m_salvaNome = nullptr;
    QGroupBox* m_gruppoSdI = nullptr;
    QCheckBox* m_consenti = nullptr;
    std::array<QLineEdit*, 10> m_sdi{};
    QCheckBox* m_blocco = nullptr;
};

}  // namespace docprint::ui
