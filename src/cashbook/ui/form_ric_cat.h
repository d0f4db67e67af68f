#pragma once
// "Gruppi per la Ricerca": the tree of groups of movement codes or of an archive's search
// groups, edited or chosen from.

#include "cashbook/gruppi_codici.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace cashbook::ui {

/// Unit state of the groups window.
struct StatoGruppi {
    /// Path of the group chosen last; emptied at every opening.
    QString PercorsoGruppo;
    /// The last opening rewrote the codes file from the tree.
    bool codiciRiscritti = false;
    /// "Espandi" as left last: codes mode, and categories mode by archive kind 0, 1, 6, other.
    bool espandiCodici = true;
    std::array<bool, 4> espandiCategorie{true, true, true, true};
    /// "Help" as left last.
    bool help = false;
    /// The folder "Importa" chose from last; empty: the codes folder.
    QString cartellaImporta;
};

StatoGruppi& statoGruppi();

/// Opens the tree; -3 when closed without a choice, -1 after the pass button or with no
/// node selected, else the chosen node's number (its path in PercorsoGruppo).
int ApriGruppiCodici(int archivio, int tipoArchivio, bool associa, bool pulsantePassa,
                     bool categorie, bool modifica);
/// Sets no state: whether the mode's groups file exists (codes: the active account's).
bool EsisteFileGruppi(bool categorie, int archivio);
bool EsisteFileCategoria(int archivio);

class TFormRicCat : public QDialog {
    Q_OBJECT
public:
    TFormRicCat(int archivio, bool associa, bool pulsantePassa, bool categorie, bool modifica,
                QWidget* parent = nullptr, int tipoArchivio = 1);

    /// The outcome once the window closed, as ApriGruppiCodici returns it.
    int risultato() const { return m_risultato; }
    QTreeWidget* albero() const { return m_albero; }
    /// The file dialog of "Importa"; tests replace it.
    std::function<QString()> scegliFile;

    void Button_ImpClick();    // "Importa"
    void Button_RiassClick();  // "Riassegna sottogruppi"
    void Button_StClick();     // "Stampa"

protected:
    void done(int r) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void caricaAlbero(const std::vector<TNodoGruppo>& nodi);
    void aggiornaImmagine(QTreeWidgetItem* item) const;
    void caricaHelp();
    bool& espandiRicordato() const;
    std::vector<TNodoGruppo> nodi(std::vector<QTreeWidgetItem*>* items = nullptr) const;
    void applicaNumeri(const std::vector<TNodoGruppo>& nodi,
                       const std::vector<QTreeWidgetItem*>& items);
    void numeraFratelli(QTreeWidgetItem* item);
    void applicaModifica();
    void aggiungi(bool figlio);
    void SalvaGruppi();
    void scegli(bool passa);

    void TreeView1Click(QTreeWidgetItem* item);
    /// The node's name and the commands on it, with its siblings numbered.
    void mostraNodo(QTreeWidgetItem* item);
    void JvXPButton1Click();
    void BitBtn5Click();
    void Button_SavClick();
    void CheckBox2Click();

    int m_archivio;
    int m_tipoArchivio;
    bool m_associa;
    bool m_categorie;
    MarcaGruppi m_marca = MarcaGruppi::Nessuna;
    bool m_lettoInParte = false;
    /// The tree as read at opening; whether it came from the mode's own groups file;
    /// "Importa" done since then.
    std::vector<TNodoGruppo> m_caricati;
    bool m_alberoProprio = false;
    bool m_importato = false;
    /// The codes the account's own tree gave when opened, whose loss the user made.
    QStringList m_codiciDati;
    int m_risultato = -3;

    QTreeWidget* m_albero = nullptr;
    QLineEdit* m_nome = nullptr;
    QLabel* m_etichetta = nullptr;
    QLabel* m_nomeBreve = nullptr;
    QTextEdit* m_pannelloHelp = nullptr;
    QCheckBox* m_help = nullptr;
    QCheckBox* m_soloTesto = nullptr;
    QCheckBox* m_orizzontale = nullptr;
    QPushButton* m_importa = nullptr;
    QPushButton* m_riassegna = nullptr;
    QCheckBox* m_modifica = nullptr;
    QCheckBox* m_espandi = nullptr;
    QCheckBox* m_esporta = nullptr;
    QLabel* m_inserisci = nullptr;  // "Inserisci", beside "Gruppo" and "Sottogr."
    QPushButton* m_seleziona = nullptr;
    QPushButton* m_salva = nullptr;
    std::vector<QWidget*> m_editing;
    std::vector<QPushButton*> m_suNodo;
};

}  // namespace cashbook::ui
