/*
 * Turns the shared editor state from statoInser() into what the record editor shows, and carries
 * out the window's commands that need no window. That state holds the archive, the element, the
 * mode flags, the field positions and values of the grid rows, and the options. The shown values
 * are row captions, the mode's texts, help-panel content and menu flags. ApriInserimentoInser and
 * ApriModificaInser fill the state, check access, take a lock, load the grids and process the
 * first row. Their matching Chiudi functions save the options and release that lock, so each open
 * that succeeds needs its close. Photo changes are only recorded as flags by FotoCambiataInser;
 * FileFotoDaScrivereInser applies and clears them after a save.
 */
#include "archive/inserimento_vista.h"

#include "archive/campi.h"
#include "archive/campi_categorie.h"
#include "archive/caricamento.h"
#include "archive/elabora_cella.h"
#include "archive/elementi.h"
#include "archive/foto.h"
#include "archive/inserimento.h"
#include "archive/motore_record.h"
#include "archive/note.h"
#include "archive/opzioni.h"
#include "archive/tabella_prezzi.h"
#include "archive/trasformazioni.h"
#include "base/domanda.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/accessi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// The fiscal code's standard field number in customers and suppliers.
constexpr int kNumeroCodiceFiscale = 10;

}  // namespace

// riga must index posizioniRighe, which maps grid rows to field positions. The number is 1-based,
// so row 2 on a field with a table gives "3 #". A position outside the archive's fields leaves the
// name empty. The "* " mark needs duplicate control on at insert or at the final check, and the
// field must be one of the two control fields.
DidascalieRiga DidascalieRigaInser(int riga)
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    const int p = s.posizioniRighe[std::size_t(riga)];
    const INF_CAMPI* c =
        arc && PosizioneValida(p, arc->Arita) ? &arc->DatiCampi[std::size_t(p)] : nullptr;
    DidascalieRiga d;
    d.numero = base::InteroInTestoOVuoto(riga + 1);
    if (c && c->EsisteTabOk)
        d.numero += u" #"_s;
    d.nome = c ? c->NomeCampo : QString();
    const bool duplicati = arc && (arc->DAT.ContrDuplInserOk || arc->DAT.ContrDuplFinalOk);
    if (duplicati && (p == arc->DAT.CAMPO_EL_CONTR1 || p == arc->DAT.CAMPO_EL_CONTR2))
        d.nome = u"* "_s + d.nome;
    return d;
}

// A non-negative coloreGriglia wins. Otherwise the colour comes from the archive kind, or white
// when no archive is set.
qint64 SfondoGrigliaInser()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    return s.coloreGriglia >= 0 ? s.coloreGriglia
                                : qint64(arc ? ColoreArchivio(arc->TipoArc7, true) : 0xFFFFFF);
}

// On an insert the new element's place is the element count plus one: 41 elements give "Ins.pos.
// 42".
QString TestoPosizioneInser()
{
    const StatoInser& s = statoInser();
    if (!s.InserOk)
        return TestoRestanti();
    const RecArchivio* arc = s.ArchivioInser;
    return u"Ins.pos. "_s + QString::number(ContaElementi(arc ? arc->PE : nullptr) + 1);
}

// PaginaCampoInser runs parallel to posizioniRighe, so it needs at least as many entries. The
// first row placed at that page and row wins.
int RigaPrincipaleInser(int pagina, int riga)
{
    const StatoInser& s = statoInser();
    for (std::size_t r = 0; r < s.posizioniRighe.size(); ++r)
        if (s.PaginaCampoInser[r].first == pagina && s.PaginaCampoInser[r].second == riga)
            return int(r);
    return -1;
}

// Duplicate is tested before plain insert because both have InserOk set. Insert and modify keep
// the default "&Salva" caption and hint; view and delete replace them.
TestiModo TestiModoInser()
{
    const StatoInser& s = statoInser();
    TestiModo t;
    t.pulsante = u"&Salva"_s;
    t.suggerimento = u"Salva le modifiche. Tasto rapido F2"_s;
    if (s.InserOk && s.DuplicaOk) {
        t.parola = u"Duplica"_s;
        t.pulsante = u"&Duplica"_s;
        t.suggerimento = u"Salva il tutto come un nuovo "_s +
                         NomeElementoArchivio(s.ArchivioInser) + u". Tasto rapido F2"_s;
    } else if (s.InserOk) {
        t.parola = u"Inserisci"_s;
    } else if (s.ModificaOk) {
        t.parola = u"Modifica"_s;
    } else if (s.VisualizzaOk) {
        t.parola = u"Visualizza"_s;
        t.pulsante = u"Ok"_s;
        t.suggerimento = u"Visualizza l'elemento successivo. Tasto rapido F2"_s;
    } else {
        t.parola = u"Cancella"_s;
        t.pulsante = u"Cancella"_s;
        t.suggerimento = u"Cancella l'elemento visualizzato"_s;
    }
    return t;
}

// The archive's choice is clamped to 0..3. An insert caps it at 1, so info and notes never open an
// insert: a stored 3 gives 1 there and 3 elsewhere.
int SceltaHelpInizialeInser()
{
    const StatoInser& s = statoInser();
    const int scelta = s.ArchivioInser ? qBound(0, s.ArchivioInser->DAT.TpVisHelpIns, 3) : 0;
    return s.InserOk ? qMin(scelta, 1) : scelta;
}

// The current row is clamped into the grid, so -1 reads the first row and a row past the end reads
// the last.
int PosizioneCorrenteInser()
{
    const StatoInser& s = statoInser();
    if (s.posizioniRighe.empty())
        return 0;
    return s
        .posizioniRighe[std::size_t(qBound(0, s.rigaCorrente, int(s.posizioniRighe.size()) - 1))];
}

QString SuggerimentoTabellaInser(int pos)
{
    if (TabellaCampoInser(pos).isEmpty())
        return {};
    return u"Visualizza tabella associata al campo \""_s +
           NomeCampoPos(statoInser().ArchivioInser, pos) + u'"';
}

// A failed read clears any lines already read, so the panel shows nothing rather than part of the
// table. An empty file name is not read at all.
QString TestoTabellaPannelloInser(int pos, bool privata)
{
    const QString file = FileTabellaPannelloInser(pos, privata);
    QStringList righe;
    if (!file.isEmpty() && !platform::readTextLines(file, righe))
        righe.clear();
    return righe.join(u'\n');
}

// With punti 10, names and ordinary values get 7 points and separate values 8. Both are
// HTML-escaped, so field text cannot add markup. TpInfo 7 gets both the separate red line and the
// blank line.
QString HtmlInfoInser(int punti)
{
    // Names and values 3 points below the panel's font, a value on its own line 2 below, red.
    const QString nero = u"<span style=\"font-size:%1pt;color:black\">"_s.arg(punti - 3);
    const QString rosso = u"<span style=\"font-size:%1pt;color:red\">"_s.arg(punti - 2);
    QString html;
    for (const RigaInfoInser& r : RigheInfoInser()) {
        const QString nome = r.nome.toHtmlEscaped() + u": "_s;
        const QString valore = r.valore.toHtmlEscaped();
        if (r.TpInfo == 3 || r.TpInfo == 7)
            html += nero + nome + u"</span><br>"_s + rosso + valore + u"</span><br>"_s;
        else
            html += nero + nome + valore + u"</span><br>"_s;
        if (r.TpInfo == 5 || r.TpInfo == 7)
            html += u"<br>"_s;
    }
    return html;
}

// Insert and delete modes give no notes. Notes are looked up by the element's CodiceInt.
QString TestoNoteInser()
{
    const StatoInser& s = statoInser();
    if (!s.ElementoInser || !(s.ModificaOk || s.VisualizzaOk))
        return {};
    return LeggiNota(*s.ArchivioInser, s.ElementoInser->CodiceInt).righe.join(u'\n');
}

QString DescrizioneNoteInser()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    // QList::value gives an empty string when the row is missing. Row 2 is read for article
    // archives and row 0 otherwise.
    return s.valoriRighe.value(arc && arc->DAT.TipoArchArticoliOk ? 2 : 0);
}

// The markers are tested in the order red, blue, green, so the first one present decides the
// colour.
qint64 ColoreTestoHelpInser(const QString& testo)
{
    if (testo.contains(u"<ColRed>"_s))
        return 0xD0DFFF;
    if (testo.contains(u"<ColBlue>"_s))
        return 0xF0CAA6;
    if (testo.contains(u"<ColGreen>"_s))
        return 0xD5FFC6;
    return -1;
}

// Any scelta above 2 shows the notes. The info case passes the default 10 points, so its HTML uses
// 7 and 8 points. A value is shown at 14 points, a table at 9.
PannelloHelp PannelloHelpInser(int scelta, int vista, int pos)
{
    PannelloHelp p;
    switch (scelta) {
        case 0:
            if (vista == 0) {
                p.punti = 14;
                p.testo = ValoreCampoInser(pos);
            } else {
                p.punti = 9;
                p.testo = TestoTabellaPannelloInser(pos, vista == 2);
            }
            break;
        case 1:
            p.tipo = PannelloHelp::Tipo::FileRtf;
            p.testo = FileHelpCampoInser(pos);
            break;
        case 2:
            p.tipo = PannelloHelp::Tipo::Html;
            p.testo = HtmlInfoInser(p.punti);
            break;
        default:
            p.testo = TestoNoteInser();
            break;
    }
    return p;
}

// The labels say Description for article archives and Name otherwise. Both calculated-code buttons
// and the automatic-code button show only on an insert or modify. The automatic-code hint stays
// empty when the archive has no such field.
TestiComandiInser TestiComandiEditor()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    const QString plurale = NomeElementiArchivio(arc);
    const bool art = arc && arc->DAT.TipoArchArticoliOk;
    const bool cambia = s.InserOk || s.ModificaOk;
    const QString dove = art ? u"nella Descrizione"_s : u"nel Nome"_s;
    TestiComandiInser t;
    t.inserisciN = plurale + u" consecutivi"_s;
    t.suggerimentoInserisciN = u"Indica se inserire automaticamente un numero specificato di "_s +
                               plurale + u" consecutivi aggiornando solo il codice"_s;
    t.ripetiCodice = art ? u"Aggiungi nella descr."_s : u"Aggiungi nel Nome"_s;
    t.suggerimentoRipetiCodice = u"Indica se aggiungere "_s + dove + u" il Codice aggiornato"_s;
    t.suggerimentoSuffissoCodice = u"Indica se aggiungere "_s + dove +
                                   u" come suffisso il Codice "_s +
                                   (art ? u"Articolo"_s : u"Progressivo"_s);
    t.suggerimentoSuffissoBarre =
        u"Indica se aggiungere "_s + dove + u" come suffisso il Codice a Barre"_s;
    const bool codice = arc && PosizioneValida(arc->DAT.NUMC_CODICE_AUT, arc->Arita);
    t.codiceAutomatico = cambia && codice;
    if (codice)
        t.suggerimentoCodiceAutomatico = u"Assegna il primo codice disponibile al campo \""_s +
                                         NomeCampoPos(arc, arc->DAT.NUMC_CODICE_AUT) + u"\""_s;
    if (art) {
        t.codiceCalcolato = u"Codice a barre"_s;
        t.suggerimentoCodiceCalcolato = u"Consente di calcolare un nuovo codice a barre interno"_s;
        t.codiceCalcolatoDisponibile = true;
        t.codiceCalcolatoVisibile = cambia && PosizioneValida(arc->DAT.NumCCodBarAuto, arc->Arita);
    } else {
        t.codiceCalcolato = u"Codice fiscale"_s;
        t.suggerimentoCodiceCalcolato = u"Consente di calcolare il codice fiscale"_s;
        t.codiceCalcolatoDisponibile = true;
        // The fiscal-code button needs field 10 at a positive position; the barcode button above
        // needs a valid NumCCodBarAuto.
        t.codiceCalcolatoVisibile = cambia && arc && PosizioneCampo(arc, kNumeroCodiceFiscale) > 0;
    }
    return t;
}

// Without an archive every command stays hidden (empty caption, both flags false).
MenuInser MenuEditorInser()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    MenuInser m;
    if (!arc)
        return m;
    if (arc->DAT.AggiornareTabOk)
        m.aggiornaTabella =
            u"Aggiorna Tabella \""_s + NomeCampoPos(arc, PosizioneCampo(arc, 1)) + u'"';
    m.grigliaPrezzi = TabellaPrezziInserDisponibile();
    m.tabellaVuoti =
        (arc->TipoArc7 == AClienti7 || arc->TipoArc7 == AFornitori7) && arc->DAT.GestCauzioneOk;
    return m;
}

// Checks run in order: archive and option, valid position of field 1, then a table name (an error
// when missing), then a value. An empty value returns silently.
void AggiornaTabellaInser()
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc || !arc->DAT.AggiornareTabOk)
        return;
    const int pos = PosizioneCampo(arc, 1);
    if (!PosizioneValida(pos, arc->Arita))
        return;
    INF_CAMPI& campo = arc->DatiCampi[std::size_t(pos)];
    const QString valore = ValoreCampoInser(pos).trimmed();
    const QString nome = campo.NFTAB.trimmed();
    if (nome.isEmpty()) {
        base::ErroreTr(u"Il campo \""_s + campo.NomeCampo + u"\" non ha una tabella"_s);
        return;
    }
    if (valore.isEmpty())
        return;
    // A table file that does not exist yet is treated as empty and created by the write below.
    const QString percorso = platform::findExistingPath(report::PercorsoTabella(nome, false));
    QStringList righe;
    if (QFile::exists(percorso)) {
        if (const platform::Result r = platform::readTextLines(percorso, righe); !r) {
            base::ErroreTrPiu(u"Nella lettura "_s, percorso);
            return;
        }
    }
    std::vector<report::RigaTabella> tabella = report::RigheDaTesto(righe);
    // Both sides are trimmed and compared without case, so " rosso " already in the table blocks
    // "Rosso" with a message and no write.
    for (const report::RigaTabella& r : tabella) {
        if (r.valore.trimmed().compare(valore, Qt::CaseInsensitive) == 0) {
            base::MessaggioTr(u"\""_s + valore + u"\" è già nella tabella \""_s + nome + u'"');
            return;
        }
    }
    const QString commento = arc->DAT.TipoArchArticoliOk
                                 ? ValoreCampoInser(PosizioneCampo(arc, 3)).trimmed()
                                 : QString();
    tabella.push_back({valore, commento});
    if (const platform::Result r =
            platform::writeTextLines(percorso, report::TestoDaRighe(tabella));
        !r) {
        base::ErroreTrPiu(u"Nel salvataggio "_s, percorso);
        return;
    }
    // This flag is set only after the write succeeds; it makes the row caption gain " #".
    campo.EsisteTabOk = true;
    base::MessaggioTr(u"Tabella \""_s + nome + u"\" aggiornata"_s);
}

std::pair<QString, QString> NomeCodiceFiscaleInser()
{
    const RecArchivio* arc = statoInser().ArchivioInser;
    if (!arc)
        return {};
    // simplified() collapses the spaces, so "Rossi   Mario Luigi" gives {"Rossi", "Mario Luigi"}.
    // A single word leaves the name empty, and no archive leaves both empty.
    const QString nome = ValoreCampoInser(PosizioneCampo(arc, 1)).simplified();
    const qsizetype spazio = nome.indexOf(u' ');
    if (spazio < 0)
        return {nome, QString()};
    return {nome.left(spazio), nome.mid(spazio + 1)};
}

bool ScriviCodiceFiscaleInser(const QString& codice)
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    if (!arc || !(s.InserOk || s.ModificaOk))
        return false;
    const int pos = PosizioneCampo(arc, kNumeroCodiceFiscale);
    if (pos <= 0)
        return false;
    // The value is set by field number. The processing below runs only when some grid row shows
    // that position, and true is returned either way.
    ImpostaCampoNumInser(codice, kNumeroCodiceFiscale);
    if (const int riga = RigaDellaPosizione(pos); riga >= 0)
        (void)ElaboraCella(false, false, false, riga);
    return true;
}

QString DomandaCancellazioneInser(bool tutti)
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    // With 5 selected left this asks about "5 " plus the archive's plural element name.
    if (tutti)
        return u"Confermi la cancellazione di "_s + QString::number(SelezionatiRestanti()) + u' ' +
               NomeElementiArchivio(arc);
    return u"Confermi la cancellazione di "_s + NomeElementoArchivio(arc) + u" \""_s +
           s.valoriRighe.value(0) + u"\""_s;
}

bool LasciaModificheInser(const std::function<bool()>& salva)
{
    const StatoInser& s = statoInser();
    // Nothing is asked when nothing changed or the mode is view or delete. Otherwise
    // chiusuraConSalvataggio decides, calling salva when the user chooses to save.
    return !(s.ModificatoInser && (s.InserOk || s.ModificaOk)) ||
           base::chiusuraConSalvataggio(salva);
}

void NuovoInserimentoInser()
{
    StatoInser& s = statoInser();
    // With no element the next save stores a new one rather than overwriting the last.
    s.ElementoInser = nullptr;
    s.DuplicaOk = false;
    AzzeraTestoRecord(s.TestoRecordInser, false);
    CaricaGriglieInser();
    AssegnaCodiciAutomatici(!s.opzioni.usaCodiceAut);
}

void DuplicaInser()
{
    StatoInser& s = statoInser();
    // The grid is copied first, before the mode switch and the role resolution that follow. The
    // element is then cleared so the save creates a new one, and the record is marked modified so
    // leaving asks to save.
    CopiaGrigliaInCompleta();
    ImpostaModoInser(ModoInserisci);
    s.DuplicaOk = true;
    s.ElementoInser = nullptr;
    RisolviRuoliInser();
    AssegnaCodiciAutomatici(true);
    s.ModificatoInser = true;
}

int ScegliDaTabellaInser()
{
    StatoInser& s = statoInser();
    const int r = s.rigaCorrente;
    // -1 is returned without a valid current row, without a table, or when the value chosen equals
    // the current one.
    if (r < 0 || std::size_t(r) >= s.posizioniRighe.size())
        return -1;
    const int p = s.posizioniRighe[std::size_t(r)];
    const QString tabella = TabellaCampoInser(p);
    if (tabella.isEmpty())
        return -1;
    const QString attuale = s.valoriRighe.value(r);
    // A field fed by a category list opens its table in category mode, whose "Modifica" edits
    // the list itself; any other table is an ordinary one (-1).
    const int modo = ListaCategoriaCampo(s.ArchivioInser, p, true);
    // The chooser opens on the current value so it can be kept.
    const QString scelto = report::ScegliValoreTabella(NomeCampoPos(s.ArchivioInser, p), QString(),
                                                       tabella, attuale, false, true, true, modo);
    if (scelto == attuale)
        return -1;
    s.valoriRighe[r] = scelto;
    const bool avanza = ElaboraCella(true, true, true, r);
    // On a grid of 6 rows, row 4 moves to 5 when processing allows it; the last row stays put.
    return avanza && std::size_t(r) + 1 < s.posizioniRighe.size() ? r + 1 : r;
}

bool BloccaElementoInser(ELEM* el)
{
    StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    QString risorsa;
    // el must be non-null and an archive set. Viewing, or an element with no code, takes no lock:
    // risorsa stays empty and the old lock is still released.
    if (!s.VisualizzaOk && el->CodiceInt >= 1) {
        risorsa = NomeRisorsaArchivio(u"RecArc"_s, arc->TipoArc7, el->CodiceInt);
        // The new lock is taken before the old is released, so a busy element leaves the old lock
        // held.
        if (!base::AttendiBloccoArchivioTitolo(risorsa, u"Anagrafica"_s))
            return false;
    }
    if (!s.risorsaBloccata.isEmpty())
        base::SbloccaArchivio(s.risorsaBloccata);
    s.risorsaBloccata = risorsa;
    return true;
}

bool NuovoCodiceInser(bool codiceBarre)
{
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc || !(s.InserOk || s.ModificaOk))
        return false;
    // The automatic code is written as text into its field. The barcode path depends on
    // AssegnaCodiceBarre succeeding. Only a success marks the record modified.
    if (!codiceBarre) {
        if (!PosizioneValida(arc->DAT.NUMC_CODICE_AUT, arc->Arita))
            return false;
        ScriviValoreCampoInser(arc->DAT.NUMC_CODICE_AUT, CodiceAutomaticoTesto(true));
    } else {
        if (!PosizioneValida(arc->DAT.NumCCodBarAuto, arc->Arita) || !AssegnaCodiceBarre())
            return false;
    }
    s.ModificatoInser = true;
    return true;
}

QString FileFotoMostrataInser()
{
    const StatoInser& s = statoInser();
    // A pending delete hides the photo at once, before any save.
    if (!s.opzioni.visFoto || !s.ElementoInser || !s.ArchivioInser || s.CancellaFotoInser)
        return {};
    return NomeFileFoto(*s.ArchivioInser, s.ElementoInser, s.opzioni.foto2);
}

QString FileFotoPercorsoInser()
{
    const StatoInser& s = statoInser();
    const RecArchivio* arc = s.ArchivioInser;
    // NcPrcCrt is a field number and must be positive.
    if (!arc || !arc->DAT.GestFotoOk || arc->DAT.NcPrcCrt <= 0)
        return {};
    const QString valore = ValoreCampoNumInser(arc->DAT.NcPrcCrt).trimmed();
    if (valore.isEmpty())
        return {};
    const QString file = platform::findExistingPath(platform::toInternalPath(valore));
    const QFileInfo info(file);
    // Only an existing regular file is returned; a directory or a missing path gives empty.
    return info.isFile() ? file : QString();
}

void FotoCambiataInser(bool caricata)
{
    StatoInser& s = statoInser();
    // The two requests exclude each other: loading a picture cancels a pending delete and vice
    // versa.
    s.CopiaFotoInser = caricata;
    s.CancellaFotoInser = !caricata;
    s.ModificatoInser = true;
}

QString FileFotoDaScrivereInser()
{
    StatoInser& s = statoInser();
    // elementoSalvato must be set by the save that precedes this call.
    if (!s.ArchivioInser || !s.elementoSalvato)
        return {};
    const QString file = NomeFileFoto(*s.ArchivioInser, s.elementoSalvato, s.opzioni.foto2);
    // The delete comes first and its result is not checked. Each flag is cleared once used, so a
    // second call does nothing.
    if (s.CancellaFotoInser) {
        s.CancellaFotoInser = false;
        QFile::remove(file);
    }
    if (!s.CopiaFotoInser)
        return {};
    s.CopiaFotoInser = false;
    // With photos hidden the copy request is still consumed but no file is returned.
    return s.opzioni.visFoto ? file : QString();
}

void ScriviFotoInser(const QString& file, const QByteArray& jpeg)
{
    // A picture the encoder refused must not leave an empty file in place of the photo.
    if (jpeg.isEmpty()) {
        base::ErroreTr(u"Errore nel salvataggio della foto: "_s + file);
        return;
    }
    // The photo's folder is created first so the write does not fail on a missing directory.
    QDir().mkpath(QFileInfo(file).path());
    const platform::Result r = platform::writeWholeFile(file, jpeg);
    if (!r)
        base::ErroreTr(u"Errore nel salvataggio della foto: "_s + file);
}

void SalvaOpzioniInser()
{
    // Options that did not read were said once at load; closing never writes over them.
    if (!statoInser().opzioniIlleggibili && !ScriviOpzioniInser())
        base::ErroreTrPiu(u"Impossibile salvare le opzioni dell'inserimento in "_s,
                          FileOpzioniInser());
    StatoInser& s = statoInser();
    RecArchivio* arc = s.ArchivioInser;
    if (!arc)
        return;
    // Station options are written only when a choice differs from the archive's.
    const bool foto = arc->DAT.GestFotoOk && s.opzioni.visFoto != arc->DAT.VisFotoInsOk;
    const bool help = !s.InserOk && s.opzioni.sceltaHelp != arc->DAT.TpVisHelpIns;
    if (!foto && !help)
        return;
    if (arc->DAT.GestFotoOk)
        arc->DAT.VisFotoInsOk = s.opzioni.visFoto;
    // The help choice is not stored from an insert, whose window starts it capped at 1.
    if (!s.InserOk)
        arc->DAT.TpVisHelpIns = s.opzioni.sceltaHelp;
    SalvaOpzioniStazione(*arc);
}

AperturaInser ApriInserimentoInser(RecArchivio* arc, bool applicaPreimpostati,
                                   bool offriSuccessione, ELEM* sorgente, bool salvaAutomatico,
                                   bool usaTestoPreimpostato)
{
    StatoInser& s = statoInser();
    AperturaInser a;
    // Reset before anything else, so even a missing archive reports nothing done.
    s.EseguitoInser = false;
    if (!arc)
        return a;
    s.ModificatoInser = false;
    // A source element's photo is copied at save only with presets applied, an automatic save and
    // photos managed.
    s.CopiaFotoInser = applicaPreimpostati && salvaAutomatico && arc->DAT.GestFotoOk && sorgente;
    s.CancellaFotoInser = false;
    s.DuplicaOk = false;
    ImpostaModoInser(ModoInserisci);
    LeggiOpzioniInser();
    // A refusal here returns with ok false and no lock held, though the mode and options were
    // already reset.
    if (!ArchivioDisponibile(arc->TipoArc7) ||
        !shell::AccessoModulo(shell::ModuloArchivio(arc->TipoArc7), true, true))
        return a;
    s.ArchivioInser = arc;
    s.ElementoInser = sorgente;
    s.elementoSalvato = nullptr;
    // The lock is on the archive as a whole (code 0), not on an element; the caller must release
    // it through ChiudiInserimentoInser.
    a.risorsa = NomeRisorsaArchivio(u"RecArc"_s, arc->TipoArc7, 0);
    if (!base::AttendiBloccoArchivioTitolo(a.risorsa, u"Anagrafica"_s))
        return a;
    a.ok = true;
    DistribuisciCampiPagine();
    PreparaGriglieInser();
    // The archive's photo setting overrides the tick read with the options.
    s.opzioni.visFoto = arc->DAT.GestFotoOk && arc->DAT.VisFotoInsOk;
    s.offriSuccessione = offriSuccessione;
    a.offriSuccessione = offriSuccessione;
    // A hidden "Inserisci in successione" is unticked, and its remembered tick kept.
    a.successione = s.opzioni.inserisciInSuccessione;
    if (!offriSuccessione)
        s.opzioni.inserisciInSuccessione = false;
    // The record text must be set before the grids are loaded from it.
    if (usaTestoPreimpostato)
        s.TestoRecordInser = s.TestoRecordPreimpostato;
    else
        AzzeraTestoRecord(s.TestoRecordInser, false);
    CaricaGriglieInser();
    // Automatic codes are assigned before the presets are applied, and row 0 is processed last.
    AssegnaCodiciAutomatici(true);
    s.PaginaHelpInser = PaginaHelpModo(ModoInserisci, arc->TipoArc7);
    if (applicaPreimpostati)
        ApplicaPreimpostatiInser();
    s.rigaCorrente = 0;
    (void)ElaboraCellaCorrente(false, false, true);
    return a;
}

void ChiudiInserimentoInser(const AperturaInser& apertura)
{
    StatoInser& s = statoInser();
    // Restored before saving, so the settings keep the remembered tick rather than the forced
    // untick.
    if (!apertura.offriSuccessione)
        s.opzioni.inserisciInSuccessione = apertura.successione;
    SalvaOpzioniInser();
    base::SbloccaArchivio(apertura.risorsa);
}

bool ApriModificaInser(RecArchivio* arc, ELEM* elemento, int modo, bool flagChiamante)
{
    StatoInser& s = statoInser();
    // Set before the checks, so it holds even when the open is refused.
    s.FlagChiamanteInser = flagChiamante;
    if (!arc || !elemento ||
        !shell::AccessoModulo(shell::ModuloArchivio(arc->TipoArc7), modo != ModoVisualizza, true))
        return false;
    s.ArchivioInser = arc;
    s.PaginaHelpInser = PaginaHelpModo(modo, arc->TipoArc7);
    ImpostaModoInser(modo);
    DistribuisciCampiPagine();
    s.ElementoInser = elemento;
    s.elementoSalvato = nullptr;
    s.DuplicaOk = false;
    s.EseguitoInser = false;
    s.ModificatoInser = false;
    s.CopiaFotoInser = false;
    s.CancellaFotoInser = false;
    LeggiOpzioniInser();
    // View mode and elements without a code take no lock.
    const bool blocca = modo != ModoVisualizza && elemento->CodiceInt >= 1;
    const QString risorsa = NomeRisorsaArchivio(u"RecArc"_s, arc->TipoArc7, elemento->CodiceInt);
    if (blocca && !base::AttendiBloccoArchivioTitolo(risorsa, u"Anagrafica"_s))
        return false;
    // Read once the lock is held: what another station saved while this one waited is what
    // the user edits, so a save never writes back an older text over it.
    if (!LeggiTestoElemento(arc, elemento, s.TestoRecordInser)) {
        if (blocca)
            base::SbloccaArchivio(risorsa);
        return false;
    }
    // The window moves the lock along with the element it shows.
    s.risorsaBloccata = blocca ? risorsa : QString();
    // The grids are filled from the record text read above, then row 0 is processed.
    PreparaGriglieInser();
    CaricaGriglieInser();
    s.rigaCorrente = 0;
    (void)ElaboraCellaCorrente(false, false, true);
    return true;
}

void ChiudiModificaInser()
{
    StatoInser& s = statoInser();
    SalvaOpzioniInser();
    // Releases the lock BloccaElementoInser last moved to. Clearing it makes a second close do
    // nothing.
    if (!s.risorsaBloccata.isEmpty())
        base::SbloccaArchivio(s.risorsaBloccata);
    s.risorsaBloccata.clear();
}

}  // namespace archive
