#pragma once

// The list of Italian municipalities: picking a town for an address, correcting the table.

#include "archive/comuni.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace archive::ui {

/// The results of the last CercaComune.
struct StatoAggCap {
    QString ComuneTrovato;
    QString ProvinciaTrovata;
    QString CapTrovato;
    QString RegioneTrovata;
};

StatoAggCap& statoAggCap();

/// "Elenco Comuni d'Italia": the whole table, positioned near the last record the lookup
/// probed; with "Consenti modifica" the rows can be edited and saved back.
class TFormAggCap : public QDialog {
    Q_OBJECT
public:
    /// The table of famiglia (as NomeFileComuni), positioned after ultimoSondato.
    TFormAggCap(int famiglia, std::int64_t ultimoSondato, QWidget* parent = nullptr);

    bool confermato() const { return m_confermato; }
    /// Town, province, code and region of the current row.
    QString cella(int colonna) const;
    /// The grid's current row (1 = the first town).
    int rigaCorrente() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CaricaComuni();
    void posiziona();
    void impostaModifica(bool modifica);
    void Button_SavAllClick();
    void Button_CancRigaClick();
    void cercaFrase(bool chiedi);
    /// Where Enter goes while the list is changed: the next column, then the next row's town.
    QModelIndex cellaDopoInvio(const QModelIndex& c) const;
    void conferma();
    void larghezze();
    int ultimaRigaConCitta() const;
    QString testo(int colonna, int riga) const;
    void scrivi(int colonna, int riga, const QString& testo);

    int m_famiglia = 1;
    FileComuni m_file;
    std::int64_t m_ultimoSondato = -1;
    bool m_confermato = false;
    bool m_letturaParziale = false;
    QTableWidget* m_StringGrid1 = nullptr;
    QCheckBox* m_CheckBox1 = nullptr;
    QPushButton* m_Button_Ok = nullptr;
    QPushButton* m_Button_Chiudi = nullptr;
    QPushButton* m_Button_SavAll = nullptr;
    QPushButton* m_Button_CancRiga = nullptr;
    QPushButton* m_Button_trov = nullptr;
    QPushButton* m_Button_succ = nullptr;
};

/// Looks the typed town up in the table of famiglia (1 postcodes, 0 the other table), the
/// whole name first, then the part before a "-". When that fails, or elencaSempre, the
/// list opens for the user to pick a row. True when a town was found or picked; the results
/// are in statoAggCap() (ComuneTrovato stays the typed town otherwise). No table or an
/// empty town: false, no window.
bool CercaComune(const QString& comune, int famiglia, bool elencaSempre);

}  // namespace archive::ui
