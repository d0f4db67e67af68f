#pragma once

// "Dati di Sistema": the editor of the system settings, its pages in a tree and a search.

#include "shell/dati_sistema.h"
#include "shell/pagine_dati_sistema.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace shell::ui {

class ContrattoFinestra;
class PannelloAiutoDatSys;
class GruppoRadio;

class TFormDatSys : public QDialog {
    Q_OBJECT
public:
    /// Mode 0 every page; 1 and 2 only the multi-user folder pages.
    explicit TFormDatSys(int modo, QWidget* parent = nullptr);
    ~TFormDatSys() override;

    /// Settings → controls (the enabling first, the search index marked for rebuilding).
    void ImpostazioniInControlli();
    /// The values the controls hold now.
    ValoriDatSys valori();
    void AggiornaControlliDatSys();
    /// Shows the page of the code; false for any other code.
    bool AttivaPaginaCodice(int codice);
    int paginaAttiva() const { return m_codiceAttivo; }
    /// The index of the visible captions, or with tutte of every caption, each as its
    /// control shows it now.
    void CostruisciIndiceCerca(bool tutte = false);
    QStringList indiceCerca() const { return m_indice; }
    void CercaImpostazione();
    void ApriVoceCerca(int riga);
    void MostraHelpTag(int tag);
    int ultimoHelp() const;
    /// "OK": a window size or a PDF scale that is no number is refused, its page shown and
    /// the text kept as typed; otherwise the dialog closes accepted.
    void accept() override;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int risultato) override;

private:
    struct Legame {
        std::function<void(ValoriDatSys&)> carica;
        std::function<void(ValoriDatSys&)> salva;
    };
    struct CodiceArrotondamento {
        QString etichetta;
        const LegameDatSys* legame = nullptr;
        QLineEdit* edit = nullptr;
    };
    /// A control of the description (in the box shown and hidden with it) and its caption
    /// in the column before it.
    struct Posto {
        QWidget* posto = nullptr;
        QLabel* didascalia = nullptr;
        const VoceDatSys* voce = nullptr;
    };

    // Building
    void costruisciFinestra();
    void costruisciPagine();
    QWidget* creaControllo(const VoceDatSys& voce, QWidget* genitore);
    /// A rounding code's description and its button, in one box.
    QWidget* creaCodice(const VoceDatSys& voce, QWidget* genitore);
    void collegaPulsante(QPushButton* pulsante);
    void completaPagine();
    void CostruisciAlberoPagine();

    /// Binds a control to its entry of LegamiDatSys, found by its objectName.
    void lega(QWidget* controllo);
    /// Shows (or enables) the control of the description and its caption.
    void mostra(const QString& nome, bool si, bool soloAttiva = false);

    // Actions
    void nodoSelezionato(QTreeWidgetItem* nodo);
    void scegliCodice(CodiceArrotondamento& codice);
    /// The folder chooser of a "Sfoglia" button.
    void scegliCartella(const QString& pulsante);
    void ripristinaDefault();
    void impostaSuggerimentiHelp();

    ContrattoFinestra* m_contratto = nullptr;
    int m_modo = 0;
    ValoriDatSys m_valori;
    std::vector<Legame> m_legami;
    std::vector<CodiceArrotondamento> m_codici;
    std::map<int, QWidget*> m_pagine;
    std::map<QString, Posto> m_posti;
    std::vector<QWidget*> m_conSuggerimento;
    QStringList m_indice;
    bool m_indiceDaRifare = true;
    int m_codiceAttivo = 0;
    bool m_mostrata = false;
    bool m_chiusa = false;
    bool m_caricando = false;  // the controls are being filled: no help follows them

    QSplitter* m_splitter = nullptr;
    QTabWidget* m_schede = nullptr;
    QTreeWidget* m_albero = nullptr;
    QLineEdit* m_cerca = nullptr;
    QListWidget* m_risultati = nullptr;
    QStringList m_risultatiCompleti;
    QLabel* m_titolo = nullptr;
    QStackedWidget* m_pagineStack = nullptr;
    QCheckBox* m_modifica = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_ripristina = nullptr;
    QPushButton* m_aiuto = nullptr;
    QPushButton* m_annulla = nullptr;
    QCheckBox* m_mostraHelp = nullptr;
    QPushButton* m_ingrandisci = nullptr;
    QTextEdit* m_help = nullptr;
    PannelloAiutoDatSys* m_pannelloAiuto = nullptr;

    QLabel* m_etichettaServer = nullptr;
    QCheckBox* m_interoPercorso = nullptr;
    std::array<QDateEdit*, 3> m_salva{};  ///< the date of each folder's last backup
    QLineEdit* m_numProgr = nullptr;
};

/// Opens the dialog after the access check; true when it was left with "OK" (the settings
/// files then hold the changes; otherwise they are read back).
bool ApriDatiSistema(int modo);

}  // namespace shell::ui
