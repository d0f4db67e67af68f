#pragma once

// The "Dati" page of the electronic-invoice creation window: the data string's values in
// blocks that open and close with their tick boxes, and the recipient's codes.

#include "base/ui/casella_intero.h"
#include "docprint/blocchi_dati_fe.h"
#include "docprint/creazione_fe.h"

#include <QWidget>

#include <array>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace docprint::ui {

/// What the page needs of the document.
struct DocumentoPaginaDatiFE {
    bool semplificata = false;  ///< FE_SemplificataOk
    bool notaCredito = false;   ///< NotaCreditoOk
    double totaleRitenuta = 0;  ///< TotaleRitAcc
    double totaleContributi = 0;
    /// An Enasarco contribution held back: as withholding RT04 it needs the payment reason.
    bool enasarcoTrattenuto = false;
    int periodo = 1;  ///< the working date's period code
    bool modificabile = true;
    bool comandiRiservati = false;  ///< ComandiRiservatiOk: Ed_NumInvio1 read-only
    bool nomeXmlAnnoSerie = false;  ///< NomeXmlAnnoSerieOk: no file progressive shown
};

class PaginaDatiFE : public QWidget {
    Q_OBJECT
public:
    explicit PaginaDatiFE(const DocumentoPaginaDatiFE& doc, QWidget* parent = nullptr);

    void mostra(const DatiCreazioneFE& d);
    void leggi(DatiCreazioneFE& d) const;
    /// "Altri ..." and CheckBox1_Parm, the options that sit on this page.
    void mostraOpzioni(const OpzioniFinestraFE& o);
    void leggiOpzioni(OpzioniFinestraFE& o) const;
    /// "Nel dettaglio documento ... ", which the data string does not hold.
    void impostaDettaglio(bool si);
    /// The delivery-note block's caption, which counts the table's rows.
    void impostaDidascaliaDdt(const QString& testo);
    [[nodiscard]] bool privati() const;
    /// SpinEdit_Inv: the number whose progressive names the file when Ed_ProgrFile1 is empty.
    [[nodiscard]] int numeroInvio() const;
    /// Takes the number as typed; false, after the message, when it does not read.
    [[nodiscard]] bool prendiNumeroInvio() { return m_numeroInvio->prendiTesto(); }
    /// A protected document's page turns editable once unlocked.
    void impostaModificabile(bool si);
    /// The block layout: visibility, ticks and panel heights.
    void aggiorna();
    [[nodiscard]] double fattore() const { return m_fattore; }
    [[nodiscard]] StatoBlocchiFE statoBlocchi() const;

signals:
    /// A tick box or the recipient kind changed.
    void cambiata();

private:
    struct Blocco {
        QFrame* pannello = nullptr;
        QCheckBox* spunta = nullptr;
        QWidget* corpo = nullptr;
    };

    QWidget* costruisciBlocchi();
    QWidget* costruisciDestinatario();
    QWidget* costruisciRitenuta();
    Blocco& nuovoBlocco(BloccoDatiFE b, QWidget* parent, const QString& titolo);
    QLineEdit* testo(QWidget* p, QGridLayout* g, int r, int c, const QString& nome,
                     const QString& etichetta, QString DatiCreazioneFE::*m);
    QComboBox* lista(QWidget* p, QGridLayout* g, int r, int c, const QString& nome,
                     const QString& etichetta, const QStringList& voci, int DatiCreazioneFE::*m);
    QCheckBox* spunta(QWidget* p, const QString& nome, const QString& testo,
                      bool DatiCreazioneFE::*m);
    QTableWidget* griglia(QWidget* p, const QString& nome, GrigliaDatiFE g);
    void aggiornaDestinatario();
    void codiceDestinatario();
    [[nodiscard]] Blocco& blocco(BloccoDatiFE b) { return m_blocchi[std::size_t(b)]; }

    DocumentoPaginaDatiFE m_doc;
    double m_fattore = 1;
    bool m_aggiornando = false;
    std::array<Blocco, numeroBlocchiDatiFE> m_blocchi{};
    std::vector<std::pair<QLineEdit*, QString DatiCreazioneFE::*>> m_testi;
    std::vector<std::pair<QComboBox*, int DatiCreazioneFE::*>> m_liste;
    std::vector<std::pair<QCheckBox*, bool DatiCreazioneFE::*>> m_spunte;
    std::vector<std::pair<QTableWidget*, GrigliaDatiFE>> m_griglie;
    std::vector<QWidget*> m_modificabili;

    QWidget* m_interno = nullptr;
    QLabel* m_etichettaTipDoc = nullptr;
    QComboBox* m_tipDoc = nullptr;
    QComboBox* m_divisa = nullptr;
    QComboBox* m_tipCod = nullptr;
    QCheckBox* m_codArt = nullptr;
    QCheckBox* m_art73 = nullptr;
    QCheckBox* m_bollo = nullptr;
    QLineEdit* m_numBollo = nullptr;
    QLineEdit* m_importoBollo = nullptr;
    QLineEdit* m_causale = nullptr;
    QLineEdit* m_rif126 = nullptr;
    QTableWidget* m_grigliaCausale = nullptr;
    QCheckBox* m_mantieni = nullptr;
    QCheckBox* m_fisV = nullptr;
    QLineEdit* m_ragSocV = nullptr;
    QLineEdit* m_nomeV = nullptr;
    QLineEdit* m_cognV = nullptr;
    QCheckBox* m_fis15 = nullptr;
    QLineEdit* m_den15 = nullptr;
    QLineEdit* m_nome15 = nullptr;
    QLineEdit* m_cogn15 = nullptr;
    QGroupBox* m_emittente = nullptr;
    std::array<QRadioButton*, 3> m_soggetti{};
    QCheckBox* m_autofattura = nullptr;
    QLineEdit* m_rifRc = nullptr;
    QWidget* m_autotrasp = nullptr;
    QComboBox* m_condPag = nullptr;

    QWidget* m_ritenuta = nullptr;
    std::vector<QWidget*> m_campiRitenuta;
    std::vector<QWidget*> m_campiCausale;  ///< Cb_CasPag4 with its label
    std::vector<QWidget*> m_campiCassa;
    QRadioButton* m_pa = nullptr;
    QRadioButton* m_privati = nullptr;
    QLineEdit* m_codUf = nullptr;
    QLineEdit* m_pec = nullptr;
    QLineEdit* m_it = nullptr;
    QLineEdit* m_titOnor = nullptr;
    QLineEdit* m_eori = nullptr;
    QLineEdit* m_numInvio = nullptr;
    base::ui::CasellaIntero* m_numeroInvio = nullptr;
    QPushButton* m_codice = nullptr;
    QHBoxLayout* m_rigaPec = nullptr;
};

}  // namespace docprint::ui
