#pragma once

// "Esportazione in formato Euritmo": the sender data, the mapping of the additional data to
// the message items, and the export of the current document as a EURITMO file.

#include "docstore/edi_mittente.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;

namespace shell::ui {
class ContrattoFinestra;
}

namespace docstore::ui {

/// What the export page shows of the document.
struct InfoDocumentoEdi {
    QString numero;
    QString data;
    QString intestatario;
    QString destinazione;
    QString nomeFile;
    QString cartella;
};

class TFormExpEDI : public QDialog {
    Q_OBJECT
public:
    /// modo: 0 export, 1 sender data only; tipo: the message kind.
    TFormExpEDI(int modo, int tipo, const MittenteEdi& dati, const InfoDocumentoEdi& info,
                const std::array<QString, 33>& domande, QWidget* parent = nullptr);

    /// The fields as shown, the grids' answer numbers included.
    MittenteEdi mittente() const;
    bool esportazioneConfermata() const { return m_confermata; }
    /// Either "Consenti Modifica dei dati" box is checked.
    bool modificaConsentita() const;
    /// Called by both "Salva Parametri" buttons; returns whether the data were saved.
    std::function<bool(const MittenteEdi&)> salva;

    /// Refills the current kind's grid with the default answer numbers.
    void RipristinaParametri();

    /// The help text of the message kind shown on the information page.
    static QString FileHelpEdi(int tipo);

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void caricaHelp();
    void ingrandisciHelp();
    void riempiGriglia(int tipo, const QStringList& celle);
    void aggiornaGriglia(int tipo);
    void aggiornaAbilitati();

    int m_modo;
    int m_tipo;
    bool m_confermata = false;
    std::array<QString, 33> m_domande;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QTabWidget* m_pagine = nullptr;
    QWidget* m_paginaExp = nullptr;
    QWidget* m_paginaMittente = nullptr;
    QWidget* m_paginaHelp = nullptr;
    QTextEdit* m_richEdit1 = nullptr;
    int m_tipoHelp = -2;  ///< the kind whose help text is loaded
    QLabel* m_titolo = nullptr;
    QGroupBox* m_gruppoMittente = nullptr;
    QGroupBox* m_gruppoCorrispondenze = nullptr;
    std::array<QLineEdit*, NumTestiMittente> m_testi{};
    QComboBox* m_comboMitt = nullptr;
    QComboBox* m_comboCodNad = nullptr;
    QCheckBox* m_checkBox1 = nullptr;
    QCheckBox* m_checkBox2 = nullptr;
    QPushButton* m_salva1 = nullptr;
    QPushButton* m_salva2 = nullptr;
    QPushButton* m_ripristina = nullptr;
    QTabWidget* m_tabGriglie = nullptr;
    std::array<QTableWidget*, 3> m_griglie{};
    QPushButton* m_esporta = nullptr;
    QPushButton* m_chiudi = nullptr;
};

/// Opens the window over the current document in mode 0 (export), 1 (sender data only) or
/// 2 (export without window); saves the sender data when an export is confirmed with the
/// data unlocked, then writes the message of statoEdi().TipoMessaggioEDI. Returns whether
/// the export was confirmed.
bool ApriEsportazioneEDI(int modo);
/// The export asked by the printing dialog: the supplier code from the header or the
/// settings, the Filconad layout number 9 while it runs.
bool EsportaDocumentoEDI(bool silenzioso, int tipoMessaggio);
/// INVOIC of the current document for the Filconad writer.
bool EsportaFatturaEDI(const QString& codiceFornitore);
/// The sender data only.
bool MostraMittenteEDI();

}  // namespace docstore::ui
