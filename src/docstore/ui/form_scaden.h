#pragma once

// "Scadenze": the loaded due-date register in a grid with paid and unpaid totals, edited,
// marked paid, sorted, searched, printed and written back.

#include "base/ui/griglia_modificabile.h"
#include "docstore/griglia_scadenze.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace shell::ui {
class ContrattoFinestra;
}

namespace docstore::ui {

class TFormScaden : public QDialog {
    Q_OBJECT
public:
    /// modifica: the caller holds the register's lock and the grid is editable. scorrimento:
    /// the list of upcoming due dates, with "Avanti" and the "Modifica" box.
    TFormScaden(bool modifica, bool scorrimento, const QString& paginaAiuto,
                QWidget* parent = nullptr);

    bool salvato() const { return m_salvato; }
    bool modificato() const { return m_modificato; }
    /// The lock name "Modifica" took; empty when none.
    QString bloccoPreso() const { return m_bloccoPreso; }
    const TotaliScadenze& totali() const { return m_totali; }

    void SegnaPagataClick();
    void CancellaClick();
    void AnnoSuccessivoClick();
    void AnnualeClick();
    /// Every amount from euro to lire.
    void ConversioneClick();
    void StampaClick();
    void ModificaClick(bool spuntato);
    /// The name of a customer (or supplier) chosen in its archive, appended with a blank to
    /// the current row's notes when they are the current column, else to its description.
    void NomeDaArchivioClick(bool clienti);
    /// "Larghezza Colonne": 0 "Automatica", 1 "Blocca e Memorizza", 2 "Ottimizza solo ora".
    void LarghezzaColonneClick(int scelta);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void reject() override;
    void showEvent(QShowEvent* evento) override;

private:
    void riempi();
    void applicaModi();
    /// Which bad amounts the totals report: those not reported yet, all (a command that
    /// needs the totals), none (a load, which reported them).
    enum class Segnala { Nuovi, Tutti, Nessuno };
    void aggiornaTotali(Segnala segnala = Segnala::Nuovi);
    /// The automatic widths, the date columns wide enough for a date.
    void adattaColonne();
    void coloraRiga(QTableWidget* t, int r);
    void ricolora(QTableWidget* t);
    /// The leave-cell rule of the column on a cell the user changed.
    bool lasciaCella(QTableWidget* t, const base::ui::CellaLasciata& c);
    QModelIndex dopoInvio(QTableWidget* t, const QModelIndex& c) const;
    bool salva();
    void bitBtn2Click();
    void aggiornaPulsanti();
    GrigliaScadenze leggi(const QTableWidget* t) const;
    QString cella(const QTableWidget* t, int colonna, int riga) const;
    void setCella(QTableWidget* t, int colonna, int riga, const QString& testo);
    void scriviGriglia(QTableWidget* t, const GrigliaScadenze& g);
    void segnaModificato();
    /// "Tipo Scadenza" chosen from its table into row r of the grid given.
    void scegliTipo(QTableWidget* griglia, int r);

    bool m_modifica;
    bool m_scorrimento;
    bool m_modificato = false;
    bool m_salvato = false;
    QString m_bloccoPreso;
    QString m_titolo;
    TotaliScadenze m_totali;
    ImportiSegnalati m_importiSegnalati;
    int m_tipoArr = 12;
    int m_chiaveLavoro = 0;
    shell::ui::ContrattoFinestra* m_contratto = nullptr;
    QWidget* m_panel2 = nullptr;
    QLabel* m_labelScadenzario = nullptr;
    QCheckBox* m_checkModifica = nullptr;
    base::ui::GrigliaModificabile* m_jvSg = nullptr;
    base::ui::GrigliaModificabile* m_jvSg2 = nullptr;
    QLabel* m_labelTotali = nullptr;
    QLabel* m_labelParziali = nullptr;
    QComboBox* m_comboCerca = nullptr;
    QPushButton* m_cercaAvanti = nullptr;
    QPushButton* m_bitBtn2 = nullptr;
    QPushButton* m_chiudi = nullptr;
    QPushButton* m_buttonPag = nullptr;
    QPushButton* m_cancella = nullptr;
    QPushButton* m_anno = nullptr;
    QPushButton* m_annuale = nullptr;
    QPushButton* m_tipo = nullptr;
    QPushButton* m_incolla = nullptr;
    QPushButton* m_copia = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_ordina = nullptr;
    QPushButton* m_clienti = nullptr;
    QPushButton* m_fornitori = nullptr;
    QPushButton* m_larghezze = nullptr;
    QPushButton* m_ottimizza = nullptr;
    bool m_larghezzeAutomatiche = false;
    /// The program is filling or colouring the grid: the widths wait for the end.
    bool m_aggiornando = false;
    bool m_colonneCaricate = false;
    QPushButton* m_stampa = nullptr;
    QPushButton* m_calcolatrice = nullptr;
    QPushButton* m_help = nullptr;
};

/// Shows the loaded register (CaricaScadenze; DescrScadenzarioAttivo names it). True when the
/// user saved (editing: the register has been written) or pressed "Avanti" (browsing).
bool ApriScadenzario(bool modifica, bool scorrimento, const QString& paginaAiuto);

}  // namespace docstore::ui
