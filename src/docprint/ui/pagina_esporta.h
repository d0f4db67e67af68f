#pragma once

// The pages "Dati Esporta" and "Datev" of the document printing dialog: the four grids of
// the TeamSystem and Datev export parameters, the company code and "Salva parametri".

#include "base/ui/griglia_modificabile.h"
#include "docprint/esporta_documenti.h"

#include <QPointer>
#include <QTableWidget>
#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;

namespace docprint::ui {

/// The page "Dati Esporta" (VAT, series and account grids, company code); its companion
/// page "Datev" (additional data) is paginaDatev(), which the dialog inserts as a page of
/// its own. Both save the one file of the document type.
class PaginaEsporta : public QWidget {
    Q_OBJECT
public:
    explicit PaginaEsporta(int tipo, QWidget* parent = nullptr);

    /// The page "Datev"; owned by this page until the dialog takes it.
    [[nodiscard]] QWidget* paginaDatev() const { return m_datev; }

    /// Loads the grids from the file; showing either page does it the first time after
    /// azzeraCaricamento().
    void CaricaParametriExport();
    /// Writes the grids into the file ("Salva parametri"); false when nothing was written.
    bool SalvaParametriExport();
    /// The grids loaded again at the next showing (every showing of the dialog).
    void azzeraCaricamento() { m_caricato = false; }
    /// Columns 0 and 2 of the additional-data grid from the numbers.
    void AggiornaDatiAggiuntiviExport();

    /// What the grids hold now.
    [[nodiscard]] DatiGriglieExport dati() const;
    /// The writers' settings from the grids as they are now.
    [[nodiscard]] ParametriExport ParametriExportDaGriglie() const;
    /// Whether the grids or the company code differ from what was last loaded or saved.
    [[nodiscard]] bool modificati() const;
    /// The settings an export writes with: the file's when the grids hold no edit (loaded
    /// again, another workstation may have saved meanwhile); with edits never saved, the
    /// question whether to save them first, and then what the grids show. Nothing when the
    /// user cancels, the save failed or the file could not be read whole (said).
    [[nodiscard]] std::optional<ParametriExport> parametriPerEsportare();
    /// Before the dialog closes: edits never saved are asked about ("Salvare le modifiche");
    /// false keeps the dialog open.
    [[nodiscard]] bool chiusura();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisci();
    void mostra(const DatiGriglieExport& g);
    void caricaSeServe();
    /// Enter or Tab in the additional data: the cell above into an empty cell, the number
    /// formatted, the data named.
    void avanzaDatev(const QModelIndex& cella);

    int m_tipo;
    ContestoParametriExport m_contesto;
    bool m_caricato = false;
    /// The file's bytes for what the grids held when last loaded or saved.
    QByteArray m_salvati;
    /// The last load found the file and could not read it whole: a save asks first, an
    /// export from the file is not run.
    bool m_lettoInParte = false;

    QTableWidget* m_JvSg_Iva = nullptr;
    QTableWidget* m_JvSg_Boll = nullptr;
    QTableWidget* m_JvSg_Cod = nullptr;
    QLineEdit* m_Edit_CodDitta = nullptr;
    QPushButton* m_BitBtn8 = nullptr;
    QPointer<QWidget> m_datev;
    QPointer<base::ui::GrigliaModificabile> m_JvSg_DtExp;
    QPushButton* m_BitBtn13 = nullptr;
    QPushButton* m_BitBtn14 = nullptr;
};

}  // namespace docprint::ui
