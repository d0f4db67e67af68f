#pragma once

// "BRVultima.dat": what a workstation remembers between runs, through its line table.

#include "base/file_parametri.h"

#include <QString>

#include <array>
#include <functional>
#include <span>

namespace base {

inline constexpr int RigheUltima = 716;

/// One of the three mail accounts (entry 0 ordinary mail, 1 and 2 certified mail), in the
/// order of the account copy file.
struct AccountPosta {
    int sendMethod = 0;  ///< 0 component mailer, 1 shell link, 2 MAPI, 3 direct SMTP
    /// SMTP host, user name, password (scrambled), mail address, sender name.
    std::array<QString, 5> texts;
    std::array<int, 4> ints{};  ///< SSL version, SSL mode, TLS use, SMTP port choice
    int extraInt = 0;           ///< MAPI type
    bool flag = false;          ///< move-to-archive option of the account
    QString imapHost;
    QString imapPort;
    std::array<int, 3> imapInts{};  ///< IMAP SSL version, SSL mode, TLS use
};

/// What this workstation remembers between runs ("BRVultima.dat"). Lines without a name
/// here keep their value by line number in testoRiga / numeroRiga (integers and Booleans
/// as numbers, 1 for true), so that the file keeps every line it is given.
/// The member initialisers hold the plain defaults; ImpostaDefaultUltima sets the rest.
struct Ultima {
    /// The last reading opened "BRVultima.dat" itself; asks the next save for backup copies.
    bool UltimaCaricatoOk = false;

    bool CalcolatriceScientificaOk = true;
    int CalcolatriceDecimali = 2;
    int ContoRapido1 = 0;
    int ContoRapido2 = 0;
    QString CodiceScadenzarioUltimo = QStringLiteral("0001");
    QString DescrScadenzarioUltimo = QStringLiteral("Clienti");
    QString CodiceScadenzarioAvvio = QStringLiteral("0001");
    QString DescrScadenzarioAvvio = QStringLiteral("Clienti");
    QString NumContoAttivo = QStringLiteral("01");  ///< at most 5 characters
    QString DesContoAttivo = QStringLiteral("Cassa");
    QString TipContoAttivo =
        QStringLiteral("C");  ///< the kind letter; empty when the file gave none
    int LarghezzaFoglioOriz = 297;
    bool RigaSepOrizzontaleOk = false;
    QString GruppiSaldiTotali = QString(102, u'A');
    QString ParametriRegDocUltima;  ///< the document-registration setting in its older form
    int UltimoSalvataggio1 = 0;     ///< date keys of the last backups
    int UltimoSalvataggio2 = 0;
    int UltimoSalvataggio3 = 0;
    QString UltimoUtente;
    int LarghezzaFoglioVert = 210;
    bool MostraInfoRtf = true;
    bool TroncaParoleOk = false;
    bool RigaSepVerticaleOk = false;
    int RigheAggiuntive = 1;
    bool DatiSuPiuRigheOk = false;
    bool MostraVersioneAvvioOk = true;
    QString ModiStampaReport;
    QString ColonneStampaAnalisi;
    QString ColonneStampaBilancio;
    QString ColonneStampaRicerca;
    QString ColonneStampaSaldiMensili;
    QString ColonneStampaSaldiTotali;
    QString ColonneStampaRiepilogo;
    /// Lines 111 and 383: the templates of the registration over several accounts, types 0
    /// and 1 on the first, 2 and 3 on the second (the cash book packs and reads them).
    std::array<QString, 2> RigheModelliRegMultipla;
    QString DataProgrammaUltima;
    std::array<int, 7> NumeriSerieTipo{1, 1, 1, 1, 1, 1, 1};  ///< series of each document type
    std::array<int, 7> SerieDefaultTipo{};
    QString NomeArchivioPersonale = QStringLiteral("CONTATTI");
    std::array<QString, 80> TestiUltima;
    QString ColonneEsportazione;
    bool EsportaLarghezzaFissaOk = false;
    bool EsportaNomiCampiOk = false;
    int DelimitatoreEsportazione = 2;
    int QualificatoreEsportazione = 0;
    QString CartellaEsportazione;
    QString FileEsportazione;
    bool StessoFileEsportazioneOk = false;
    bool DialoghiFileStdOk = false;
    bool ColoriCodiciOk = true;
    /// The loaded movement codes are sorted by letter and description instead of by code.
    bool OrdinaCodiciDescrOk = false;
    /// The monthly sheet's options (lines 57, 112, 114, 142, 146-149, 250, 381, 420) and the
    /// column string of its text report (line 282); the cash book copies them in and out.
    bool SchedaDescrCodiciOk = true;        ///< "Riporta nelle annotazioni le descr. dei codici"
    bool SchedaStampaTotaliOk = true;       ///< "Stampa i totali nella stampa della P. Nota"
    bool SchedaBloccaModificaOk = false;    ///< "Blocca modifica accidentale della P. Nota"
    bool SchedaSaltaAnnotazioneOk = false;  ///< "Saltare la digitazione dell'Annotazione"
    bool SchedaStampaMittenteOk = true;     ///< "stampare mittente"
    int SchedaRigheVuote = 3;               ///< "righe vuote iniziali"
    int SchedaLunghezzaRicevuta = 21;       ///< "lunghezza minima della ricevuta"
    int SchedaCopieRicevuta = 2;            ///< "numero di copie"
    QString SchedaPrefisso = QStringLiteral("-> ");
    bool SchedaStampaTabellareOk = false;  ///< "Stampa Tabellare"
    bool ColonnaNumProgrOk = false;        ///< "Visualizzare colonna numero progressivo"
    QString ColonneStampaScheda;
    int CarattereConfigurazioni = 0;
    bool InteressiCapitalizzatiOk = true;
    double TassoInteresse = 5;
    int CalcolaDateUnita = 2;
    int CalcolaDateNumero = 5;
    int NumeriEsportazione = 0;
    bool EsportazioneStandardOk = true;
    bool RicordatiOk = true;
    int LarghezzaAlberoDatSys = 0;
    std::array<QString, 7> NomiDatiImportaXml;
    bool NomiInizialiMaiuscoleOk = true;
    bool PdfSenzaSpaziOk = false;
    QString UltimaCartellaManuale;
    QString ScrittaContoRapido1;
    QString ScrittaContoRapido2;
    bool ApriSchedaRapidaOk = false;
    std::array<AccountPosta, 3> AccountEmail;
    /// The e-mail dialog's ticks: "Cc" and "Ccn" shown, "Inserire nell'oggetto il nome
    /// allegato", "Gestire una seconda pec".
    bool MostraCcOk = false;
    bool MostraCcnOk = false;
    bool InserisciNomeAllegatoOk = true;
    bool SecondaPecOk = false;
    /// The transmission channel a new e-invoice archive record proposes; negative: by the
    /// web-portal setting.
    int CanaleTrasmissioneDefault = 0;

    // Set by the defaults routine though not lines of the file.
    bool FoglioOrizzontaleOk = false;
    int InterlineaAnteprima = 1;
    bool ModoStampaTabellare = false;
    bool SchedaUnicaOk = false;
    bool stampaDocumentiOk = false;  ///< a flag of the document printing

    std::array<QString, RigheUltima + 1> testoRiga;
    std::array<double, RigheUltima + 1> numeroRiga{};
};

Ultima& ultima();

/// The line table of "BRVultima.dat".
std::span<const RigaParametri> tabellaUltima();
/// CartellaDatiSys + "BRVultima.dat".
QString PercorsoUltima();
/// The line (from 1) of the file that holds the password of mail account k (0-2): the third
/// of the account's five texts, lines 549-553, 591-595 and 673-677.
[[nodiscard]] int RigaPasswordEmailUltima(int k);

/// Sets every value of the file, and the few beside it, to its default.
void ImpostaDefaultUltima();
/// Reads nome, or the workstation's file when nome is empty (only then with the
/// missing-file warning and the report of bad numbers).
void LeggiUltima(const QString& nome = QString());
/// Saves the workstation's file; false when it could not be saved (nothing is shown:
/// the caller reports "Nel salvataggio dati").
[[nodiscard]] bool ScriviUltima();

/// Changes values in memory, then saves the whole state at once: a routine that changes
/// one value never reads the file again, so values changed in memory are kept.
[[nodiscard]] bool updateUltima(const std::function<void(Ultima&)>& cambia);

/// "DatiImportaXml" + n.
QString NomeDatiImportaXml(int n);
/// Gives each empty entry n (1..7) of NomiDatiImportaXml the name NomeDatiImportaXml(n).
void CompletaNomiDatiImportaXml();

}  // namespace base
