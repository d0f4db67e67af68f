/*
 * Builds the text preview of a report grid, or hands it to the graphic print callback.
 * AnteprimaStampaGriglia writes notes file '2' and default columns, then
 * AnteprimaStampaGrigliaNote reads the report's saved mode and runs the graphic or text path until
 * the mode stops changing, then saves it. The text path clears the preview, writes title and
 * notes, and lays out the grid with Impaginazione, which measures column widths, shrinks them to
 * the printable width and appends lines through a pending line to the shared state's righe;
 * MostraAnteprimaDati shows it and may ask for a rebuild. All of it works on the one process-wide
 * StatoAnteprima, which a StateReset can restore to defaults.
 */
#include "report/anteprima.h"

#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/state_reset.h"
#include "shell/note.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

InsiemeColonne::InsiemeColonne(std::initializer_list<int> colonne)
{
    for (int c : colonne)
        aggiungi(c);
}

void InsiemeColonne::aggiungi(int colonna)
{
    // Columns outside 0..255 are dropped without notice.
    if (colonna >= 0 && colonna < 256)
        m_bit.set(std::size_t(colonna));
}

// Returns 0 for left, 1 for right, 2 for centred. With esteso or an empty sinistra, destra wins
// over centrate and other columns are left; otherwise only sinistra columns are left and all
// others right: with sinistra {0}, column 3 gives 1.
int AllineamentoColonnaReport(const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                              const InsiemeColonne& centrate, bool esteso, int colonna)
{
    if (esteso || sinistra.vuoto()) {
        if (destra.contiene(colonna))
            return 1;
        return centrate.contiene(colonna) ? 2 : 0;
    }
    return sinistra.contiene(colonna) ? 0 : 1;
}

StatoAnteprima& statoAnteprima()
{
    // Not "= {}": clang refuses it while a member (the grid) has an explicit constructor.
    static const platform::StateReset reset{[] { statoAnteprima() = StatoAnteprima(); }};
    static StatoAnteprima stato;
    return stato;
}

namespace {

// The hourglass while a report is built, put back also when building fails.
class CursoreAttesa {
public:
    CursoreAttesa()
    {
        if (statoAnteprima().cursoreAttesa)
            statoAnteprima().cursoreAttesa(true);
    }
    ~CursoreAttesa()
    {
        if (statoAnteprima().cursoreAttesa)
            statoAnteprima().cursoreAttesa(false);
    }
    CursoreAttesa(const CursoreAttesa&) = delete;
    CursoreAttesa& operator=(const CursoreAttesa&) = delete;
};

// Deletes both notes files at the end of a report, whatever happened.
class CancellaNote {
public:
    CancellaNote() = default;
    // Runs at scope end, so both files go also when building the report throws.
    ~CancellaNote()
    {
        QFile::remove(base::PercorsoNoteStGraf(u'1'));
        QFile::remove(base::PercorsoNoteStGraf(u'2'));
    }
    CancellaNote(const CancellaNote&) = delete;
    CancellaNote& operator=(const CancellaNote&) = delete;
};

void scriviNote(QChar n)
{
    shell::CaricaNote(n);
    const QStringList righe = shell::statoNote().Memo1;
    // The width comes from the last layout or CalcolaLarghezzaStampa; for header notes it is read
    // before this report's grid layout sets it.
    const int quinto = statoAnteprima().LarghezzaStampaCar / ColonneNote;
    for (const QString& riga : righe) {
        const QStringList campi = riga.split(u'\t');
        // A line with more fields than fifths (typed by the user) is written as it is.
        if (!NoteInQuinti(campi.size())) {
            ScriviRigaAnteprima(riga);
            continue;
        }
        QString allineata;
        // rightJustified pads each field on the left to the width: with a width of 16, "12"
        // becomes 14 spaces then "12".
        for (qsizetype k = 0; k < campi.size(); ++k)
            allineata += campi[k].rightJustified(quinto);
        ScriviRigaAnteprima(allineata);
    }
}

void AnteprimaTestoGriglia(Griglia& griglia, int primaColonna, int ultimaColonna,
                           int primaRigaMisura, int ultimaRiga, int rigaSeparatore,
                           const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                           const InsiemeColonne& centrate, bool allineamentoEsteso,
                           QString& colonne, const QString& titolo, bool noteIntestazione,
                           bool noteFinali)
{
    bool fatto = false;
    // Rebuilds the whole preview each time MostraAnteprimaDati answers false, that is after new
    // parameters were accepted.
    do {
        {
            // The inner block ends the hourglass before the window is shown.
            CursoreAttesa attesa;
            PulisciAnteprima();
            ScriviRigaAnteprima(titolo);
            ScriviRigaAnteprima(QString());
            if (noteIntestazione)
                scriviNote(u'1');
            ScriviGrigliaTesto(griglia, primaColonna, ultimaColonna, primaRigaMisura, ultimaRiga,
                               rigaSeparatore, sinistra, destra, centrate, allineamentoEsteso,
                               colonne);
            if (noteFinali)
                scriviNote(u'2');
        }
        fatto = MostraAnteprimaDati(griglia, primaColonna, ultimaColonna, colonne, true);
    } while (!fatto);
}

void StampaGraficaGriglia(Griglia& griglia, int ultimaRiga, int rigaSeparatore,
                          const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                          const InsiemeColonne& centrate, bool allineamentoEsteso, QString& colonne,
                          const QString& titolo, bool noteIntestazione, bool noteFinali)
{
    if (!noteIntestazione)
        shell::ScriviNoteIntestazione(0);
    DatiStampaGriglia dati;
    dati.griglia = &griglia;
    dati.ultimaRiga = ultimaRiga;
    dati.rigaSeparatore = rigaSeparatore;
    dati.codiceNoteIntestazione = noteIntestazione ? 2 : 0;
    dati.codiceNoteFinali = noteFinali ? 2 : 0;
    dati.sinistra = sinistra;
    dati.destra = destra;
    dati.centrate = centrate;
    dati.allineamentoEsteso = allineamentoEsteso;
    dati.colonne = &colonne;
    // Uses the report number LeggiModoStampa stored.
    dati.nomeDati = NomeDatiStampa(statoAnteprima().numeroReport);
    dati.titolo = titolo;
    // Only reached when the callback is set, as AnteprimaStampaGrigliaNote checks before calling.
    statoAnteprima().stampaGraficaGriglia(dati);
}

}  // namespace

void AnteprimaStampaGriglia(Griglia& griglia, int numeroReport, int primaColonna, int ultimaColonna,
                            int primaRigaMisura, int ultimaRiga, int rigaSeparatore,
                            const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                            const InsiemeColonne& centrate, bool allineamentoEsteso,
                            QString& colonne, const QString& titolo, const QString& note)
{
    // Notes file '2' is rewritten with a blank first line followed by the note text; header notes
    // are not asked here.
    shell::PulisciNote();
    shell::AggiungiRigheNote(QString());
    if (!note.isEmpty())
        shell::AggiungiRigheNote(note);
    shell::SalvaNote(u'2');
    if (colonne.isEmpty())
        colonne = QString::fromUtf16(ColonneDefault);
    AnteprimaStampaGrigliaNote(griglia, numeroReport, primaColonna, ultimaColonna, primaRigaMisura,
                               ultimaRiga, rigaSeparatore, sinistra, destra, centrate,
                               allineamentoEsteso, colonne, titolo, false,
                               base::StringaPiena(note));
}

void AnteprimaStampaGrigliaNote(Griglia& griglia, int numeroReport, int primaColonna,
                                int ultimaColonna, int primaRigaMisura, int ultimaRiga,
                                int rigaSeparatore, const InsiemeColonne& sinistra,
                                const InsiemeColonne& destra, const InsiemeColonne& centrate,
                                bool allineamentoEsteso, QString& colonne, const QString& titolo,
                                bool noteIntestazione, bool noteFinali)
{
    // Declared first so both notes files go on every exit.
    CancellaNote cancella;
    StatoAnteprima& stato = statoAnteprima();
    const QString titoloReport = base::TogliPrefissoTitolo(titolo);
    LeggiModoStampa(numeroReport);
    // A negative last column or row means the grid's last one.
    if (ultimaColonna < 0)
        ultimaColonna = griglia.colCount() - 1;
    if (ultimaRiga < 0)
        ultimaRiga = griglia.rowCount() - 1;

    bool modo = false;
    // When the preview or print changes ModoStampaTabellare, the loop runs again with the other
    // kind; it stops once the mode at the end matches the one at the start.
    do {
        modo = base::ultima().ModoStampaTabellare;
        stato.modoIniziale = modo;
        if (modo && stato.stampaGraficaGriglia)
            StampaGraficaGriglia(griglia, ultimaRiga, rigaSeparatore, sinistra, destra, centrate,
                                 allineamentoEsteso, colonne, titoloReport, noteIntestazione,
                                 noteFinali);
        else
            AnteprimaTestoGriglia(griglia, primaColonna, ultimaColonna, primaRigaMisura, ultimaRiga,
                                  rigaSeparatore, sinistra, destra, centrate, allineamentoEsteso,
                                  colonne, titoloReport, noteIntestazione, noteFinali);
    } while (base::ultima().ModoStampaTabellare != modo);
    SalvaModoStampa();
}

QString NomeDatiStampa(int numeroReport)
{
    return u"Ds_"_s + base::InteroInTesto2(numeroReport) + base::SuffissoAzienda();
}

void LeggiModoStampa(int numeroReport)
{
    statoAnteprima().numeroReport = numeroReport;
    const QString& modi = base::ultima().ModiStampaReport;
    // One character per report, 1-based; a missing character counts as a space. 'S', 's' or a
    // space mean tabular, anything else not: with "SN", report 2 is not tabular and report 5 is.
    const QChar c =
        numeroReport >= 1 && numeroReport <= modi.size() ? modi[numeroReport - 1] : QChar(u' ');
    base::ultima().ModoStampaTabellare = c == u'S' || c == u's' || c == u' ';
}

void SalvaModoStampa()
{
    const int n = statoAnteprima().numeroReport;
    // Below 1 no report was read, so nothing is saved.
    if (n < 1)
        return;
    QString& modi = base::ultima().ModiStampaReport;
    if (modi.size() < n)
        modi += QString(n - modi.size(), u'S');
    modi[n - 1] = base::ultima().ModoStampaTabellare ? u'S' : u'N';
}

void ApplicaDefaultStampa()
{
    base::Ultima& u = base::ultima();
    // Widths of 30 or less, a size under 4 and a line spacing above 300 are replaced by fixed
    // defaults.
    if (u.LarghezzaFoglioVert <= 30)
        u.LarghezzaFoglioVert = 210;
    if (u.LarghezzaFoglioOriz <= 30)
        u.LarghezzaFoglioOriz = 297;
    if (base::impostazioni().CarattereAnteprima < 4)
        base::impostazioni().CarattereAnteprima = 9;
    if (u.InterlineaAnteprima > 300)
        u.InterlineaAnteprima = 1;
}

int larghezzaFoglio()
{
    const base::Ultima& u = base::ultima();
    return u.FoglioOrizzontaleOk ? u.LarghezzaFoglioOriz : u.LarghezzaFoglioVert;
}

// Millimetres times 0.91 over points times 0.21, rounded, minus 1: 210 and 9 give 191.1 / 1.89 =
// 101.1, so 100. Zero points give -1.
int larghezzaCaratteri(int millimetri, int punti)
{
    const double divisore = punti * 0.21;
    const double quoziente = divisore == 0 ? 0.0 : millimetri * 0.91 / divisore;
    return int(std::nearbyint(quoziente)) - 1;
}

void CalcolaLarghezzaStampa()
{
    statoAnteprima().LarghezzaStampaCar =
        larghezzaCaratteri(larghezzaFoglio(), base::impostazioni().CarattereAnteprima);
}

void PulisciAnteprima()
{
    ApplicaDefaultStampa();
    StatoAnteprima& stato = statoAnteprima();
    stato.righe.clear();
    // Read after ApplicaDefaultStampa, so the size is at least 4.
    stato.dimensioneCarattere = base::impostazioni().CarattereAnteprima;
    // The status line tells of this report's layout, never of an earlier one.
    stato.etichetta.clear();
    stato.etichettaRossa = false;
}

void AccodaTestoRiga(const QString& testo)
{
    StatoAnteprima& stato = statoAnteprima();
    // After each written line the pending line is a single space; when the first text added holds
    // the separator, the separator goes after that space: with '|', " " and "ab|" give " |ab|".
    if (stato.rigaPendente == u" "_s && testo.contains(stato.separatore)) {
        stato.rigaPendente += stato.separatore;
        stato.rigaPendente += testo;
    } else {
        stato.rigaPendente += testo;
    }
}

void ScriviRigaAnteprima(const QString& testo)
{
    AccodaTestoRiga(testo);
    StatoAnteprima& stato = statoAnteprima();
    // Pushes the pending line and starts the next with a space, so every preview line begins with
    // one.
    stato.righe.append(stato.rigaPendente);
    stato.rigaPendente = u" "_s;
}

void ScriviLineaContinua()
{
    ScriviRigaAnteprima(statoAnteprima().lineaContinua);
}

void ScriviLineaTratteggiata()
{
    ScriviRigaAnteprima(statoAnteprima().lineaTratteggiata);
}

namespace {

// Columns past 100 are never laid out; the arrays hold indices 0..100.
constexpr int ultimaColonnaStampabile = 100;
// Sub-row texts use indices 1..10; index 0 stays empty.
constexpr int massimoSottoRighe = 10;

// The working state of one grid layout.
class Impaginazione {
public:
    Impaginazione(const Griglia& griglia, const InsiemeColonne& sinistra,
                  const InsiemeColonne& destra, const InsiemeColonne& centrate, bool estesa,
                  const QString& colonne)
        : m_griglia(griglia),
          m_sinistra(sinistra),
          m_destra(destra),
          m_centrate(centrate),
          m_estesa(estesa),
          m_colonne(colonne)
    {
    }

    void esegui(int primaRigaMisura, int ultimaRiga, int rigaSeparatore);

private:
    bool scelta(int c) const
    {
        // A column is chosen when it lies between the first and capped last marked ones and is
        // marked 'S'.
        return c >= m_prima && c <= m_ultima && c < m_colonne.size() && m_colonne[c] == u'S';
    }
    void misura(int primaRigaMisura, int ultimaRiga);
    int colonnaPiuLarga() const;
    QString formatta(const QString& testo, int c, int extra) const;
    QString tagliaPezzo(QString& resto, int n) const;
    void scriviCella(const QString& testo, int c);
    void scriviRighe(int ultimaRiga, int rigaSeparatore);

    const Griglia& m_griglia;
    const InsiemeColonne& m_sinistra;
    const InsiemeColonne& m_destra;
    const InsiemeColonne& m_centrate;
    bool m_estesa;
    const QString& m_colonne;

    std::array<int, ultimaColonnaStampabile + 1> m_larghezza{};
    // Cleared once a column was shrunk, so the next shrink picks another; set again when none is
    // left.
    std::array<bool, ultimaColonnaStampabile + 1> m_restringibile{};
    int m_prima = 0;
    int m_ultima = -1;  // the capped last column
    int m_larghezzaStampa = 0;
    // Sum and count of the chosen columns' widths; the count stands for one separator each.
    int m_somma = 0;
    int m_numero = 0;
    bool m_lineaIntestazione = true;
    // m_divisione cuts long cells over extra sub-rows; m_flusso instead wraps a row's cells onto
    // new lines.
    bool m_divisione = false;
    bool m_flusso = false;
    std::array<QString, massimoSottoRighe + 1> m_sottoRighe;
};

void Impaginazione::misura(int primaRigaMisura, int ultimaRiga)
{
    // Every column in range is measured over all rows asked, at least 1 wide, but only chosen
    // columns enter the sum.
    m_larghezza.fill(1);
    m_restringibile.fill(true);
    for (int r = std::max(primaRigaMisura, 0); r <= ultimaRiga; ++r)
        for (int c = std::max(m_prima, 0); c <= m_ultima; ++c)
            m_larghezza[std::size_t(c)] =
                std::max(m_larghezza[std::size_t(c)], int(m_griglia.cell(c, r).size()));
    m_somma = 0;
    m_numero = 0;
    for (int c = std::max(m_prima, 0); c <= m_ultima; ++c) {
        if (!scelta(c))
            continue;
        m_somma += m_larghezza[std::size_t(c)];
        ++m_numero;
    }
}

int Impaginazione::colonnaPiuLarga() const
{
    int trovata = -1;
    for (int c = std::max(m_prima, 0); c <= m_ultima; ++c) {
        if (!scelta(c) || !m_restringibile[std::size_t(c)])
            continue;
        // Strict comparison keeps the leftmost of equally wide columns; -1 when none can shrink.
        if (trovata < 0 || m_larghezza[std::size_t(c)] > m_larghezza[std::size_t(trovata)])
            trovata = c;
    }
    return trovata;
}

QString Impaginazione::formatta(const QString& testo, int c, int extra) const
{
    // The cell is aligned to its width plus extra, then the separator follows it.
    const int larghezza = m_larghezza[std::size_t(c)] + extra;
    QString cella;
    switch (AllineamentoColonnaReport(m_sinistra, m_destra, m_centrate, m_estesa, c)) {
        case 1:
            cella = base::AllineaDestraFisso(testo, larghezza);
            break;
        case 2:
            cella = base::CentraFisso(testo, larghezza);
            break;
        default:
            cella = base::AllineaSinistraFisso(testo, larghezza);
            break;
    }
    cella += statoAnteprima().separatore;
    return cella;
}

QString Impaginazione::tagliaPezzo(QString& resto, int n) const
{
    // With TroncaParoleOk the text is cut at exactly n characters (a negative n cuts none).
    if (base::ultima().TroncaParoleOk) {
        const int k = std::max(n, 0);
        QString pezzo = resto.left(k);
        resto.remove(0, k);
        return pezzo;
    }
    return base::EstraiRiga(resto, n);
}

void Impaginazione::scriviCella(const QString& testo, int c)
{
    if (!m_divisione) {
        AccodaTestoRiga(formatta(testo, c, 0));
        return;
    }
    const int larghezza = m_larghezza[std::size_t(c)];
    QString resto = testo;
    // The first piece goes on the main line, the following ones into sub-rows 1 to
    // RigheAggiuntive, capped at 10 by scriviRighe before each row.
    AccodaTestoRiga(formatta(tagliaPezzo(resto, larghezza), c, 0));
    const int sottoRighe = base::ultima().RigheAggiuntive;
    for (int k = 1; k <= sottoRighe; ++k)
        m_sottoRighe[std::size_t(k)] += formatta(tagliaPezzo(resto, larghezza), c, 0);
}

void Impaginazione::esegui(int primaRigaMisura, int ultimaRiga, int rigaSeparatore)
{
    StatoAnteprima& stato = statoAnteprima();
    const base::Ultima& u = base::ultima();

    // CalcolaColonneTesto
    stato.separatore = u.RigaSepVerticaleOk ? u'|' : u' ';
    stato.rigaPendente = u" "_s;
    // -3 asks for no continuous line under the first row.
    m_lineaIntestazione = rigaSeparatore != -3;
    m_divisione = false;
    m_larghezzaStampa = larghezzaCaratteri(larghezzaFoglio(), stato.dimensioneCarattere);
    stato.LarghezzaStampaCar = m_larghezzaStampa;
    const int larghezzaIniziale = m_larghezzaStampa;
    stato.lineaContinua.clear();
    stato.lineaTratteggiata.clear();

    auto segnata = [this](int c) { return c >= 0 && c < m_colonne.size() && m_colonne[c] == u'S'; };
    // The last marked column is searched downward and the first upward; with none marked the first
    // becomes the grid's last. "NSSN" on 4 columns gives 1 and 2.
    int ultima = m_griglia.colCount() - 1;
    while (ultima > 0 && !segnata(ultima))
        --ultima;
    int prima = 0;
    while (prima <= ultima && !segnata(prima))
        ++prima;
    if (ultima < prima)
        prima = m_griglia.colCount() - 1;
    m_prima = prima;
    m_ultima = std::min(ultima, ultimaColonnaStampabile);

    if (ultimaRiga < 0 || ultimaRiga >= m_griglia.rowCount())
        ultimaRiga = m_griglia.rowCount() - 1;

    // Too wide a layout without multi-row data is measured once more from the next row, so a first
    // row (row 0 when starting there) cannot set the widths; the condition stops it after row 1.
    do {
        misura(primaRigaMisura, ultimaRiga);
        ++primaRigaMisura;
    } while (m_somma > m_larghezzaStampa && primaRigaMisura <= 1 && !u.DatiSuPiuRigheOk);

    // One character per column is kept for its separator.
    m_larghezzaStampa -= m_numero;
    stato.etichetta = u"Larghezza stampa car. "_s + base::InteroInTesto2(m_numero + m_somma) +
                      u" / "_s + base::InteroInTesto2(larghezzaIniziale);
    stato.etichettaRossa = m_somma > m_larghezzaStampa;
    if (stato.etichettaRossa) {
        // Cutting cells into sub-rows applies only when data is not flowed and extra rows are
        // allowed.
        m_divisione = !u.DatiSuPiuRigheOk && u.RigheAggiuntive > 0;
        stato.etichetta += m_divisione || u.DatiSuPiuRigheOk ? u" (Dati divisi su più righe)"_s
                                                             : u" (Attenzione st. troppo larga)"_s;
    }
    m_flusso = u.DatiSuPiuRigheOk && m_somma > m_larghezzaStampa;

    if (!m_flusso) {
        // Each round cuts the widest shrinkable column by the excess, at most half its width:
        // widths 40 and 30 in 50 lose 20 from the first, ending at 20 and 30. When every column
        // was cut once, all become shrinkable again; 100 rounds at most.
        for (int giro = 0; giro < 100 && m_somma > m_larghezzaStampa; ++giro) {
            const int eccesso = m_somma - m_larghezzaStampa;
            const int c = colonnaPiuLarga();
            if (c >= 0) {
                const int taglio = std::min(eccesso, m_larghezza[std::size_t(c)] / 2);
                m_larghezza[std::size_t(c)] -= taglio;
                m_restringibile[std::size_t(c)] = false;
                m_somma -= taglio;
            } else {
                m_restringibile.fill(true);
            }
        }
        // What remains over is removed by scaling every width by the same ratio, rounded.
        if (m_somma > m_larghezzaStampa) {
            const double fattore = double(m_larghezzaStampa) / m_somma;
            for (int c = std::max(m_prima, 0); c <= m_ultima; ++c)
                m_larghezza[std::size_t(c)] =
                    std::max(int(std::nearbyint(m_larghezza[std::size_t(c)] * fattore)), 0);
        }
        // The final width is the leading space plus each chosen column's width and separator.
        m_larghezzaStampa = 1;
        for (int c = std::max(m_prima, 0); c <= m_ultima; ++c)
            if (scelta(c))
                m_larghezzaStampa += m_larghezza[std::size_t(c)] + 1;
    }

    stato.LarghezzaStampaCar = m_larghezzaStampa;
    // Widths of columns 0 to m_ultima; an empty grid (m_ultima -1) gives none.
    stato.larghezzeColonne.assign(m_larghezza.begin(), m_larghezza.begin() + (m_ultima + 1));
    const int lunghezzaLinee = std::max(m_larghezzaStampa, 0);
    stato.lineaContinua = QString(lunghezzaLinee, u'_');
    stato.lineaTratteggiata = QString(lunghezzaLinee, u'-');
    scriviRighe(ultimaRiga, rigaSeparatore);
}

void Impaginazione::scriviRighe(int ultimaRiga, int rigaSeparatore)
{
    StatoAnteprima& stato = statoAnteprima();
    base::Ultima& u = base::ultima();
    // 0 or -3 put the closing continuous line after the last row.
    if (rigaSeparatore == 0 || rigaSeparatore == -3)
        rigaSeparatore = ultimaRiga;

    for (int r = 0; r <= ultimaRiga; ++r) {
        if (u.RigheAggiuntive > massimoSottoRighe)
            u.RigheAggiuntive = massimoSottoRighe;
        for (QString& sotto : m_sottoRighe)
            sotto.clear();

        // A continuous line goes above row 0 and, unless switched off, above row 1; other rows get
        // InterlineaAnteprima - 1 blank lines and a dashed line up to the separator row, or on all
        // rows when it is negative.
        if (r == 0 || (r == 1 && m_lineaIntestazione)) {
            ScriviLineaContinua();
        } else {
            for (int i = 1; i < u.InterlineaAnteprima; ++i)
                ScriviRigaAnteprima(QString());
            if (u.RigaSepOrizzontaleOk && (rigaSeparatore >= r || rigaSeparatore < 0))
                ScriviLineaTratteggiata();
        }

        if (m_flusso) {
            int posizione = 0;
            for (int c = std::max(m_prima, 0); c <= m_ultima; ++c) {
                if (!scelta(c))
                    continue;
                const int larghezza = m_larghezza[std::size_t(c)];
                // Flowed cells take their width plus 5 extra and the separator, 6 in all, and wrap
                // to a new line when the next would pass the print width.
                if (posizione > 0 && larghezza + posizione + 6 > m_larghezzaStampa) {
                    ScriviRigaAnteprima(QString());
                    posizione = 0;
                }
                AccodaTestoRiga(formatta(m_griglia.cell(c, r), c, 5));
                posizione += larghezza + 6;
            }
        } else {
            for (int c = std::max(m_prima, 0); c <= m_ultima; ++c)
                if (scelta(c))
                    scriviCella(m_griglia.cell(c, r), c);
        }
        ScriviRigaAnteprima(QString());

        if (m_divisione) {
            for (int k = 1; k <= u.RigheAggiuntive; ++k) {
                const QString& sotto = m_sottoRighe[std::size_t(k)];
                // Sub-rows are written up to the first holding only spaces and separators; later
                // ones are dropped.
                const bool vuota = std::all_of(sotto.begin(), sotto.end(), [&](QChar ch) {
                    return ch == u' ' || ch == stato.separatore;
                });
                if (vuota)
                    break;
                ScriviRigaAnteprima(sotto);
            }
        }

        if (r == rigaSeparatore) {
            ScriviLineaContinua();
            // After the separator row the remaining rows are written with a space as separator.
            stato.separatore = u' ';
        }
    }
}

}  // namespace

void ScriviGrigliaTesto(const Griglia& griglia, int primaColonna, int ultimaColonna,
                        int primaRigaMisura, int ultimaRiga, int rigaSeparatore,
                        const InsiemeColonne& sinistra, const InsiemeColonne& destra,
                        const InsiemeColonne& centrate, bool allineamentoEsteso, QString& colonne)
{
    Q_UNUSED(primaColonna);
    Q_UNUSED(ultimaColonna);
    if (colonne.isEmpty())
        colonne = QString::fromUtf16(ColonneDefault);
    // Without any 'S' the preview lines are left as they are; only the status line is set.
    if (!colonne.contains(u'S')) {
        // No column laid out: the status line gives the figures of the empty layout.
        StatoAnteprima& stato = statoAnteprima();
        stato.etichetta =
            u"Larghezza stampa car. "_s + base::InteroInTesto2(0) + u" / "_s +
            base::InteroInTesto2(larghezzaCaratteri(larghezzaFoglio(), stato.dimensioneCarattere));
        stato.etichettaRossa = false;
        return;
    }
    const bool estesa = allineamentoEsteso || sinistra.vuoto();
    Impaginazione impaginazione(griglia, sinistra, destra, centrate, estesa, colonne);
    impaginazione.esegui(primaRigaMisura, ultimaRiga, rigaSeparatore);
}

bool MostraAnteprimaDati(Griglia& griglia, int primaColonna, int ultimaColonna, QString& colonne,
                         bool sceltaModo)
{
    StatoAnteprima& stato = statoAnteprima();
    // sceltiParametri is cleared before the window opens, so only the window can set it.
    stato.titoloFinestra = u"Anteprima dati - "_s;
    stato.sceltiParametri = false;
    if (stato.mostraFinestra)
        stato.mostraFinestra();
    // Answers true (done) unless parameters were chosen and the callback accepts them; then false
    // makes the caller rebuild.
    if (!stato.sceltiParametri || !stato.parametriAnteprima)
        return true;
    if (ultimaColonna < 0)
        ultimaColonna = griglia.colCount() - 1;
    return !stato.parametriAnteprima(griglia, primaColonna, ultimaColonna, colonne, sceltaModo);
}

void CopiaInGrigliaAnteprima(const Griglia& griglia)
{
    copiaGriglia(griglia, statoAnteprima().StringGrid_st);
}

AzioneInfo preparaInfoRichEdit(int flags, const QString& nomeBase, int numero)
{
    StatoAnteprima& stato = statoAnteprima();
    AzioneInfo azione;
    // The same number as last time does nothing (esegui stays false).
    if (numero == stato.ultimoNumeroInfo)
        return azione;
    azione.esegui = true;
    QString percorso;
    // A negative number reuses the last path and leaves the stored number alone.
    if (numero < 0) {
        percorso = stato.ultimoPercorsoInfo;
    } else {
        stato.ultimoNumeroInfo = numero;
        percorso = base::PercorsoRtfHelp(nomeBase, numero);
    }
    const int mostra = base::ultima().MostraInfoRtf ? 1 : 0;
    // Loads only when bit 0 of flags is set and MostraInfoRtf is on: flags 3 with it on loads, any
    // flags with it off never do; the path must also exist.
    azione.caricaFile = (flags & mostra) != 0 && !percorso.isEmpty() && QFile::exists(percorso);
    stato.ultimoPercorsoInfo = percorso;
    azione.percorso = percorso;
    return azione;
}

}  // namespace report
