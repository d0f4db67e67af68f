/*
 * Prepares the table print's dialog as plain data and edits it without widgets.
 * PreparaStampaGriglia clears the dialog and the request, copies the caller's arguments into the
 * call, reads the ".Dst" file, then applies the caller's overrides. It then builds the working
 * grid: row 0 holds caller column numbers, row r + 1 caller row r. The row and column edits keep
 * chiamata.ultimaRiga and the colonneSpostate flag in step, which ColonnaSorgente reads to map a
 * displayed column back to its caller column. ParametriInFinestra and ParametriDaFinestra move the
 * ten settings between the run's settings and the dialog, and all of it lives in the one
 * reset-aware state returned by statoStampaGriglia.
 */
#include "report/stampa_griglia.h"

#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/layout_stampa.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// Counts caller columns: PreparaStampaGriglia gives the working grid exactly the caller grid's
// column count.
int colonneChiamante(const FinestraStampaGriglia& finestra)
{
    return finestra.grigliaLavoro.colCount();
}

// Scans upward from the last row, skipping row 0 and column 0, and returns the first row with any
// text. Example: data in row 3 column 2 and only column 0 filled in row 4 gives 3. It returns 0
// when no such row exists.
int riempiRighe(const Griglia& griglia)
{
    for (int r = griglia.rowCount() - 1; r >= 1; --r) {
        for (int c = 1; c < griglia.colCount(); ++c) {
            if (!griglia.cell(c, r).isEmpty())
                return r;
        }
    }
    return 0;
}

}  // namespace

namespace {

using F = FinestraStampaGriglia;
using V = ValoriStampaGriglia;
using base::membro;

// Each entry binds a control's objectName to the FinestraStampaGriglia member (or member of its
// valori) that the control shows.
const LegameStampaGriglia kLegami[] = {
    {u"SpinEdit1", membro<&F::valori, &V::copie>()},
    {u"SpinEdit2", membro<&F::valori, &V::margineSx>()},
    {u"SpinEdit3", membro<&F::valori, &V::margineDx>()},
    {u"SpinEdit4", membro<&F::valori, &V::margineSup>()},
    {u"SpinEdit5", membro<&F::valori, &V::margineInf>()},
    {u"SpinEdit6", membro<&F::valori, &V::spazioBlocchi>()},
    {u"SpinEdit8", membro<&F::valori, &V::variazioneCarattere>()},
    {u"ComboBox2", membro<&F::interlineaTesto>()},
    {u"TrackBar1", membro<&F::zoomAnteprima>()},
    {u"CheckBox_AntAuto", membro<&F::anteprimaAutomatica>()},
    {u"CheckBox_MailAuto", membro<&F::emailAutomatica>()},
    {u"CheckBox_Campi", membro<&F::salvaColonne>()},
    {u"CheckBox_Rinumera", membro<&F::rinumera>()},
    {u"CheckBox_Tg", membro<&F::taglia>()},
    {u"SpinEdit_MaxCar", membro<&F::maxCarColonna>()},
    {u"CheckBox7", membro<&F::mediaColonne>()},
    {u"CheckBox_tc", membro<&F::troncaDati>()},
    {u"CheckBox6", membro<&F::stampaGriglia>()},
    {u"CheckBox_OrdCol", membro<&F::mantieniOrdine>()},
    {u"CheckBox_mnc", membro<&F::modificaPrimaRigaColonna>()},
    {u"CheckBox11", membro<&F::spaziaColonne>()},
    {u"CheckBox_Pag", membro<&F::stampaNumeroPagina>()},
    {u"Edit1", membro<&F::titolo>()},
    {u"CheckBox10", membro<&F::salvaTitolo>()},
    {u"CheckBoxIm2", membro<&F::logoInserire>()},
    {u"EditIm2", membro<&F::logoFile>()},
    {u"Edit_X1", membro<&F::logoX1>()},
    {u"Edit_X2", membro<&F::logoX2>()},
    {u"Edit_Y1", membro<&F::logoY1>()},
    {u"Edit_Y2", membro<&F::logoY2>()},
    {u"CheckBox_CtrX2", membro<&F::logoCentraX>()},
    {u"CheckBox_CtrY2", membro<&F::logoCentraY>()},
    {u"CheckBox8", membro<&F::salvaIntestazione>()},
    {u"CheckBox2", membro<&F::stampaIntestazione>()},
    {u"CheckBox3", membro<&F::intestazioneOgniPagina>()},
    {u"CheckBox4", membro<&F::bordoIntestazione>()},
    {u"CheckBox9", membro<&F::salvaNote>()},
    {u"CheckBox1", membro<&F::stampaNote>()},
    {u"CheckBox5", membro<&F::bordoNote>()},
    {u"CheckBox_Elimina", membro<&F::eliminaPiede>()},
    {u"CheckBox_StTot", membro<&F::stampaTotali>()},
    {u"Edit_Tot", membro<&F::didascaliaTotali>()},
    {u"SpinEdit_ColTot", membro<&F::colonnaDidascalia>()},
};

}  // namespace

std::span<const LegameStampaGriglia> LegamiStampaGriglia()
{
    return kLegami;
}

StatoStampaGriglia& statoStampaGriglia()
{
    // The reset callback assigns a default state through this same accessor; it is registered
    // once, on the first call.
    static const platform::StateReset reset{[] { statoStampaGriglia() = {}; }};
    static StatoStampaGriglia s;
    return s;
}

int ColonnaSorgente(const FinestraStampaGriglia& finestra, int colonna)
{
    // Without a dragged column, the displayed column is the caller column; after a move, row 0
    // carries the caller number with its column.
    if (!finestra.colonneSpostate)
        return colonna;
    return base::TestoInIntero(finestra.grigliaLavoro.cell(colonna, 0));
}

void ParametriInFinestra(const ImpostazioniStampaGriglia& impostazioni,
                         FinestraStampaGriglia& finestra)
{
    // The line spacing is shown as text formatted with picture code 12, and ParametriDaFinestra
    // parses it back.
    finestra.valori = impostazioni.valori;
    finestra.interlineaTesto = base::FormattaNumero(12, false, impostazioni.valori.interlinea);
}

bool ParametriDaFinestra(const FinestraStampaGriglia& finestra,
                         ImpostazioniStampaGriglia& impostazioni, ChiamataStampaGriglia& chiamata)
{
    const double interlineaPrima = impostazioni.valori.interlinea;
    impostazioni.valori = finestra.valori;
    double interlinea = 0;
    // One number: "03/2026" worked out as a division would print every row over the last.
    const bool ok =
        base::TestoInNumeroSoloCifre(finestra.interlineaTesto, interlinea, 12) && interlinea > 0;
    // Example: "abc" fails to parse and "0" fails the > 0 test; both keep the previous value, such
    // as 1.5.
    impostazioni.valori.interlinea = ok ? interlinea : interlineaPrima;
    chiamata.colonne = finestra.colonneStampate;
    impostazioni.colonneTotali = finestra.colonneTotali;
    impostazioni.colonneGrassetto = finestra.colonneGrassetto;
    impostazioni.colonneRosso = finestra.colonneRosso;
    impostazioni.colonneBlu = finestra.colonneBlu;
    impostazioni.arrotondamentoTotali = ListaArrotondamenti(finestra.arrotondamenti);
    return ok;
}

// Returns exactly colonne codes. Fields beyond colonne are ignored, and the list is a local copy
// that each extraction reads from.
std::vector<int> CodiciArrotondamento(QString lista, int colonne)
{
    std::vector<int> codici;
    for (int i = 0; i < colonne; ++i)
        codici.push_back(base::EstraiCampoBarraIntero(lista));
    return codici;
}

// One CampoBarra field per code, in order, so CodiciArrotondamento reads the same codes back.
QString ListaArrotondamenti(const std::vector<int>& codici)
{
    QString lista;
    for (int codice : codici)
        lista += base::CampoBarra(QString::number(codice));
    return lista;
}

// Counts the digits after the last comma of each cell, rows clipped to [0, rowCount). Example:
// "12,345" has its comma at index 2 in a text of size 6, giving 6 - 2 - 1 = 3 decimals and code
// 24. "10,50" alone gives 2 and the amounts code. No comma anywhere gives 0.
int CodiceTotaleDaCelle(const Griglia& griglia, int colonna, int dallaRiga, int allaRiga)
{
    int decimali = 0;
    for (int r = std::max(dallaRiga, 0); r < std::min(allaRiga, griglia.rowCount()); ++r) {
        const QString numero = base::SoloCifreVirgola(griglia.cell(colonna, r));
        const qsizetype virgola = numero.lastIndexOf(u',');
        if (virgola >= 0)
            decimali = std::max(decimali, int(numero.size() - virgola - 1));
    }
    if (decimali == 0)
        return 0;
    return decimali <= 2 ? base::impostazioni().TipoArrImportiPN : 24;
}

// Always yields colonne characters. Example: an empty flag, 3 columns and predefinito give "SSS".
QString SpunteColonne(const QString& flag, int colonne, bool predefinito)
{
    QString s;
    for (int i = 0; i < colonne; ++i) {
        const bool si =
            predefinito ? base::FlagSiInPosizioneDef(flag, i) : base::FlagSiInPosizione(flag, i);
        s += si ? u'S' : u'N';
    }
    return s;
}

void RiempiColonneFinestra(const ImpostazioniStampaGriglia& impostazioni,
                           const QString& colonneChiamata, FinestraStampaGriglia& finestra)
{
    // Takes the count from the working grid, so it must run after that grid is built.
    const int n = colonneChiamante(finestra);
    finestra.colonneStampate = SpunteColonne(colonneChiamata, n, true);
    finestra.colonneTotali = SpunteColonne(impostazioni.colonneTotali, n, false);
    finestra.colonneGrassetto = SpunteColonne(impostazioni.colonneGrassetto, n, false);
    finestra.colonneRosso = SpunteColonne(impostazioni.colonneRosso, n, false);
    finestra.colonneBlu = SpunteColonne(impostazioni.colonneBlu, n, false);
    finestra.arrotondamenti = CodiciArrotondamento(impostazioni.arrotondamentoTotali, n);
}

void PreparaStampaGriglia(const Griglia& griglia, const ArgomentiStampaGriglia& a,
                          StatoStampaGriglia& stato)
{
    // A blank parameter-set name reads and writes the "Default" file.
    const QString nomeSet = a.nomeParametri.trimmed().isEmpty() ? u"Default"_s : a.nomeParametri;

    // The dialog is made afresh for each report: only the run's settings carry over, never
    // the last report's ticks, fonts, title or column order.
    stato.finestra = {};
    FinestraStampaGriglia& w = stato.finestra;
    ChiamataStampaGriglia& c = stato.chiamata;
    // Cleared so a preview or print request from the last call does not carry over.
    stato.richiesta = {};

    // A direct PDF without a name gets one from the current date and time, cleaned like any given
    // name.
    c.nomePdf = base::SoloCaratteriNome(a.nomePdf);
    if (c.nomePdf.trimmed().isEmpty() && a.pdfDiretto)
        c.nomePdf = base::SoloCaratteriNome(
            u"Pdf-"_s + QDateTime::currentDateTime().toString(u"dd/MM/yyyy HH:mm:ss"_s));
    c.pdfDiretto = a.pdfDiretto;
    // The extension comes with its dot: the routine joins it as given.
    c.fileParametri = base::NomeFileSysUtente(nomeSet, u".Dst"_s);
    c.ultimaRiga = a.ultimaRiga;
    // Each call starts without a remembered totals row.
    c.rigaTotali.clear();
    c.rigaSeparatore = a.rigaSeparatore;
    c.sinistra = a.sinistra;
    c.destra = a.destra;
    c.centrate = a.centrate;
    c.allineamentoEsteso = a.allineamentoEsteso;
    c.arrotondamenti = a.arrotondamenti;
    c.colonne = a.colonne.isEmpty() ? QString::fromUtf16(ColonneDefault) : a.colonne;

    // The caller's overrides below must follow this read, or the file's values would overwrite
    // them.
    LoadDatiSt(c.fileParametri, stato.impostazioni, c, w);
    // The caller's header and notes codes win over what the file keeps.
    if (a.codiceIntestazione != 3)
        w.stampaIntestazione = a.codiceIntestazione == 2;
    // Same rule as the header: 3 keeps the file's choice, 2 ticks the box, any other code clears
    // it.
    if (a.codiceNote != 3)
        w.stampaNote = a.codiceNote == 2;
    // Only 0 or 1 override the orientation; the default -1 keeps the file's.
    if (a.orientamento == 0 || a.orientamento == 1)
        w.valori.orientamento = a.orientamento;

    stato.impostazioni.titoloDefault = base::TogliPrefissoTitolo(a.titolo);
    // The saved title wins only when the dialog keeps titles.
    w.titolo = w.salvaTitolo ? stato.impostazioni.titoloSalvato : stato.impostazioni.titoloDefault;

    // Replaces the box only when the notes file reads successfully; a missing file leaves the text
    // loaded from the ".Dst" file.
    auto note = [](QChar n, QStringList& box) {
        QStringList righe;
        if (platform::readTextLines(base::PercorsoNoteStGraf(n), righe).ok)
            box = righe;
    };
    // The caller's header file ('1') and notes file ('2') are used only when the dialog does not
    // keep its own text and the code is above 0.
    if (!w.salvaIntestazione && a.codiceIntestazione > 0)
        note(u'1', w.intestazione);
    if (!w.salvaNote && a.codiceNote > 0)
        note(u'2', w.note);

    const int colonne = griglia.colCount();
    GrigliaTesti& g = w.grigliaLavoro;
    // One row more than the caller grid: row 0 takes the column numbers, and caller row r,
    // headings included, lands in row r + 1.
    g = GrigliaTesti(colonne, griglia.rowCount() + 1, 2, 1);
    const QString& ordine = stato.impostazioni.ordineColonneSalvato;
    const bool riordina = w.mantieniOrdine && !ordine.trimmed().isEmpty();
    for (int col = 0; col < colonne; ++col) {
        // Example: a saved order "2|0|1" shows caller column 2 first. An out-of-range number
        // leaves that column with only its number in row 0.
        const int n = riordina ? base::TestoInIntero(base::CampoBarraIndice(ordine, col)) : col;
        g.setCell(col, 0, QString::number(n));
        if (n < 0 || n >= colonne)
            continue;
        for (int r = 0; r < griglia.rowCount(); ++r)
            g.setCell(col, r + 1, griglia.cell(n, r));
    }
    // The list items follow caller column order, not the display order.
    w.vociColonne.clear();
    for (int col = 0; col < colonne; ++col) {
        const QString testo = base::TogliSpazi(griglia.cell(col, 0));
        w.vociColonne.append(testo.isEmpty() ? u"Colonna "_s + QString::number(col) : testo);
    }
    RiempiColonneFinestra(stato.impostazioni, c.colonne, w);

    // Below 1, the last caller row holding data outside column 0 is used.
    if (c.ultimaRiga < 1)
        c.ultimaRiga = riempiRighe(griglia);
    w.prossimaStampa = base::ultima().ModoStampaTabellare ? 1 : 0;
}

// Rows 0 and 1, and a row past the end, are left alone and the same row is returned. Example: 5
// rows and riga 3 give 6 rows, old rows 3-4 moved to 4-5, and row 3 blank.
int InserisciRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (riga < 2 || riga >= g.rowCount())
        return riga;
    g.setRowCount(g.rowCount() + 1);
    ++chiamata.ultimaRiga;
    // Copies from the bottom up so each row is moved before it is overwritten.
    for (int r = g.rowCount() - 1; r > riga; --r)
        g.setRow(r, g.rowTexts(r - 1));
    for (int c = 0; c < g.colCount(); ++c)
        g.setCell(c, riga, QString());
    RinumeraRigheLavoro(finestra, chiamata);
    return riga;
}

// Shifts the rows below up by one. With only one data row (3 rows), that row is blanked instead of
// removed and ultimaRiga is kept. Example: 5 rows, deleting row 4, leaves 4 rows and returns 3.
int CancellaRigaLavoro(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata, int riga)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (riga < 2 || riga >= g.rowCount())
        return riga;
    for (int r = riga; r < g.rowCount() - 1; ++r)
        g.setRow(r, g.rowTexts(r + 1));
    if (g.rowCount() < 4) {
        for (int c = 0; c < g.colCount(); ++c)
            g.setCell(c, g.rowCount() - 1, QString());
    } else {
        g.setRowCount(g.rowCount() - 1);
        --chiamata.ultimaRiga;
    }
    RinumeraRigheLavoro(finestra, chiamata);
    return std::min(riga, g.rowCount() - 1);
}

void RinumeraRigheLavoro(FinestraStampaGriglia& finestra, const ChiamataStampaGriglia& chiamata)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    // Nothing happens unless "Rinumera" is ticked and at least one data row exists.
    if (!finestra.rinumera || g.rowCount() <= 2)
        return;
    // The totals row keeps its marker, so that the next print takes it away and never sums it.
    const int totali = RigaTotaliLavoro(finestra, chiamata);
    for (int r = 2; r < g.rowCount(); ++r) {
        // Row 2 becomes "1", row 3 "2", and so on.
        if (r != totali)
            g.setCell(0, r, base::InteroInTestoOVuoto(r - 1));
    }
}

// Looks for the tag anywhere in the cell, not just at its end.
QString AggiungiTag(const QString& cella, const QString& tag)
{
    return cella.contains(tag) ? cella : cella + tag;
}

// Same or out-of-range positions change nothing. The moved column is removed and then inserted, so
// a is its final index. Example: A B C D with da 0 and a 2 gives B C A D. Row 0 numbers travel
// with their columns.
void SpostaColonnaLavoro(FinestraStampaGriglia& finestra, int da, int a)
{
    GrigliaTesti& g = finestra.grigliaLavoro;
    if (da == a || da < 0 || a < 0 || da >= g.colCount() || a >= g.colCount())
        return;
    std::vector<QStringList> colonne;
    for (int c = 0; c < g.colCount(); ++c) {
        QStringList celle;
        for (int r = 0; r < g.rowCount(); ++r)
            celle.append(g.cell(c, r));
        colonne.push_back(celle);
    }
    QStringList spostata = colonne[std::size_t(da)];
    colonne.erase(colonne.begin() + da);
    colonne.insert(colonne.begin() + a, spostata);
    // Widths are moved only when exactly one is stored per column.
    if (finestra.larghezzeColonne.size() == std::size_t(g.colCount())) {
        const int l = finestra.larghezzeColonne[std::size_t(da)];
        finestra.larghezzeColonne.erase(finestra.larghezzeColonne.begin() + da);
        finestra.larghezzeColonne.insert(finestra.larghezzeColonne.begin() + a, l);
    }
    for (int c = 0; c < g.colCount(); ++c) {
        for (int r = 0; r < g.rowCount(); ++r)
            g.setCell(c, r, colonne[std::size_t(c)].value(r));
    }
    // From now on ColonnaSorgente reads the caller number from row 0.
    finestra.colonneSpostate = true;
}

// Printed columns get blue-tinted backgrounds, others alternate the client colour and white by
// row. Fixed rows and column 0 are darkened by 3. Printed data cells get navy text. Right
// alignment applies to data rows of right-aligned columns; column 0, the fixed rows and centred
// columns are centred; all else is left-aligned.
AspettoCellaStampa AspettoCellaLavoro(const FinestraStampaGriglia& finestra,
                                      const ChiamataStampaGriglia& chiamata, int colonna, int riga,
                                      quint32 coloreClienti)
{
    AspettoCellaStampa a;
    const bool stampata =
        base::FlagSiInPosizioneDef(finestra.colonneStampate, ColonnaSorgente(finestra, colonna));
    // Even data rows only; rows 0 and 1 never count as even.
    const bool pari = riga >= 2 && riga % 2 == 0;
    if (stampata)
        a.sfondo = pari ? 0xE1E1FF : 0xF2F2FF;
    else
        a.sfondo = pari ? coloreClienti : 0xFFFFFF;
    if (colonna == 0 || riga < 2)
        a.sfondo = base::LuminositaColore(a.sfondo, -3);
    a.testo = stampata && riga >= 2 && colonna >= 1 ? 0x000080 : 0;
    const bool destra =
        AllineamentoColonnaReport(chiamata.sinistra, chiamata.destra, chiamata.centrate,
                                  chiamata.allineamentoEsteso, colonna) == 1;
    if (riga >= 2 && destra)
        a.allineamento = 1;
    else if (colonna == 0 || riga < 2 || chiamata.centrate.contiene(colonna))
        a.allineamento = 2;
    return a;
}

AspettoCellaStampa AspettoCellaArrotondamento(const FinestraStampaGriglia& finestra, int colonna,
                                              int riga, quint32 coloreClienti)
{
    AspettoCellaStampa a;
    // Each row stands for the caller column at that position in colonneTotali.
    const bool totale = base::FlagSiInPosizione(finestra.colonneTotali, riga);
    const bool dispari = riga % 2 != 0;
    if (totale)
        a.sfondo = dispari ? 0xF2F2FF : 0xE1E1FF;
    else
        a.sfondo = dispari ? 0xFFFFFF : coloreClienti;
    if (totale)
        a.testo = 0x0000FF;
    else if (colonna == 2)
        a.testo = 0xFF0000;
    // Column 1 is centred and the rest left-aligned.
    a.allineamento = colonna == 1 ? 2 : 0;
    return a;
}

void LogoPredefinito(FinestraStampaGriglia& finestra, double larghezza)
{
    finestra.logoFile = u"Logo1.bmp"_s;
    // Example: a 190 mm width gives X1 = nearbyint(143.5) = 144 and X2 = 187; Y2 = 0 leaves the
    // height to be computed by the print.
    finestra.logoX1 = std::nearbyint(larghezza * 3 / 4 + 1);
    finestra.logoX2 = larghezza - 3;
    finestra.logoY1 = 3;
    finestra.logoY2 = 0;
    finestra.logoCentraX = true;
    finestra.logoCentraY = true;
}

}  // namespace report
