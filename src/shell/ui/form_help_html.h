#pragma once

// The HTML manual's viewer: the index tree, the page, and the index editor.

#include <QDialog>
#include <QTreeWidget>

#include <functional>

class QAction;
class QGroupBox;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QUrl;

namespace shell::ui {

class ContrattoFinestra;

/// The index tree: in edit mode a dropped entry moves by the index's drag rules.
class AlberoIndiceHelp : public QTreeWidget {
    Q_OBJECT
public:
    explicit AlberoIndiceHelp(QWidget* parent = nullptr);

signals:
    /// An entry (position in the index) was dropped on another.
    void voceTrascinata(int trascinata, int destinazione);
    /// Enter on the current entry: the keyboard's click.
    void voceConfermata(QTreeWidgetItem* voce);

protected:
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class TFormHelpHtml : public QDialog {
    Q_OBJECT
public:
    /// Loads the index of statoHelpHtml().FileIndiceHelp; the mode is ModificaHelpOk.
    explicit TFormHelpHtml(QWidget* parent = nullptr);

    /// Shows a page of the manual, or the start page after logging it as missing.
    void ApriPaginaManuale(const QString& pagina);
    /// "Esplora" off until the next page is sent (as at opening).
    void disabilitaEsplora();
    /// Rebuilds the tree from the index, keeping the entry at selezionata current.
    void mostraIndice(int selezionata = -1);
    /// The position in the index of the current entry; -1 without one.
    int voceCorrente() const;

    /// Asks name and link of an entry; tests replace it. True on OK.
    std::function<bool(QString& nome, QString& link)> leggiNomeLink;

public slots:
    void Gruppo();
    void Sottogruppo();
    void ModificaLink();
    void Salva();

protected:
    /// Esc and the close box: in edit mode a changed index asks to be saved first.
    void reject() override;

private:
    void inserisci(bool sottogruppo);
    void apriVoce(QTreeWidgetItem* voce);
    void mostraFile(const QString& file);
    /// Makes the index entry of the page shown the current one.
    void selezionaVoceDi(const QString& file);
    void linkCliccato(const QUrl& url);
    bool puoChiudere();
    /// The width of the index pane that shows every entry whole, expanded.

    ContrattoFinestra* m_contratto;
    QPushButton* m_bitBtnInd;
    QPushButton* m_bitBtnAv;
    AlberoIndiceHelp* m_treeView1;
    QGroupBox* m_groupBox2;
    QPushButton* m_esplora;
    QPushButton* m_stampa;
    QGroupBox* m_groupBox1;
    QPushButton* m_gruppo;
    QPushButton* m_sottogruppo;
    QPushButton* m_salva;
    QPushButton* m_modLink;
    QSplitter* m_splitter;
    QTextBrowser* m_webBrowser1;
    QAction* m_inserisciGruppo;
    QAction* m_inserisciSottogruppo;
    QAction* m_salvaVoce;
    QAction* m_espandi;
    QAction* m_modificaLink;
    // The tree is being filled from the index: its changes are none of the user's.
    bool m_riempiendo = false;
};

/// Opens the viewer modally on the index file indice of the manual's folder, in edit mode
/// or at the page pagina. While a viewer is open, the page opens in it.
void ApriHelpHtml(bool modifica, const QString& titolo, const QString& indice,
                  const QString& pagina);
/// The manual at its start page.
void ApriManuale();
/// The manual at a help topic; a blank topic opens the start page.
void ApriPaginaHelp(const QString& argomento);

}  // namespace shell::ui
