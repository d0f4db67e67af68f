#pragma once

// The active account and month, their snapshot, account-list lookups and an account's file paths.

#include <QChar>
#include <QString>

namespace cashbook {

/// Marker of a snapshot that has been taken.
inline constexpr qint32 MarcaContoAttivo = 0x4578131;

/// The active account and the active month.
struct StatoContoAttivo {
    QString NumContoAttivo;  ///< at most 5 characters, normally two digits
    QString DesContoAttivo;
    QChar TipContoAttivo;  ///< written only through ImpostaTipoConto
    bool SchedaUnicaOk = false;
    int MeseAttivo = 0;
    int AnnoAttivo = 0;
};

StatoContoAttivo& statoContoAttivo();

/// Snapshot of the active account; empty until SalvaContoAttivo sets Controllo.
struct TSaveContoAttivo {
    QString NumContoAttivo2;
    QString DesContoAttivo2;
    QChar TipContoAttivo2;
    qint32 Controllo = 0;
    int MeseAttivo2 = 0;
    int AnnoAttivo2 = 0;
    bool SchedaUnicaOk2 = false;
};

// Account code rules. A code line is kind letter, shown flag, three-digit row ("CS001").
QString NumContoDaCodice(const QString& testo);
/// The account's right in a user's partial-access list: "P" + the last two characters of
/// the account number as they are (" 5" gives "P 5"). Every account check passes this.
QString dirittoConto(const QString& numConto);
QChar TipoContoDaCodice(const QString& testo);
bool TipoSchedaUnica(const QString& testo);
bool ContoVisibile(const QString& testo);
void ImpostaTipoConto(QChar lettera);

// Active-account setters; a blank code line or n <= 0 changes nothing.
void ImpostaContoAttivo(const QString& codice, const QString& descrizione);
void ImpostaContoAttivoN(int n, const QString& descrizione);
void AttivaContoDaDescrizione(const QString& descrizione);
/// The active account's description and kind taken again from the account list by its
/// number, so the account stays active under a new name; nothing changes when the list has
/// no described account of that number.
void AggiornaContoAttivoDaLista();
void AttivaContoDaVoce(const QString& voce);
QString TogliNumeroVoce(const QString& voce);

// Lookups in "Conti.Dat"; each reads the file again. Missing file or too few pairs:
// empty code, kind C, the description lookup gives its argument back.
QString CodiceContoN(int n);
QChar TipoContoN(int n);
QString DescrizioneConto(const QString& testo);
QString DescrizioneContoN(int n);
QString CodiceContoDaDescrizione(const QString& descrizione);

void SalvaContoAttivo(TSaveContoAttivo& copia);
/// Does nothing unless the snapshot was taken.
void RipristinaContoAttivo(const TSaveContoAttivo& copia);

/// Takes a snapshot on construction and restores it on destruction.
class ContoAttivoScope {
public:
    ContoAttivoScope() { SalvaContoAttivo(m_copia); }
    ~ContoAttivoScope() { RipristinaContoAttivo(m_copia); }
    ContoAttivoScope(const ContoAttivoScope&) = delete;
    ContoAttivoScope& operator=(const ContoAttivoScope&) = delete;

private:
    TSaveContoAttivo m_copia;
};

// Full paths of the cash-book files of the active account.
QString NomeFileConti();
QString NomeFileCodici();
/// monthFilePath of the active account (NumContoAttivo, SchedaUnicaOk) in CartellaPrimaNota.
QString NomeFileMese(int mese, int anno);
/// The month file of an account in folder, or its single sheet when schedaUnica (month and
/// year are then not used). Reads no state.
QString monthFilePath(const QString& folder, const QString& numConto, bool schedaUnica, int mese,
                      int anno);
/// The name of an account's month file: "M", the month's two digits, "000", the account, ".",
/// the year's last two digits.
QString nomeFileMese(const QString& numConto, int mese, int anno);

/// The month files of one account in one folder, as monthFilePath names them (never the single
/// sheet): a walk over hundreds of months copies one path and rewrites its four digits instead
/// of joining a new one for each month.
class PercorsiMese {
public:
    PercorsiMese(const QString& folder, const QString& numConto);
    QString percorso(int mese, int anno) const;

private:
    QString m_folder;
    QString m_numConto;
    QString m_modello;         ///< the path of a month, whose digits are rewritten
    qsizetype m_posMese = -1;  ///< of the month's digits in m_modello; -1: join each path
};
QString NomeFileSchedaUnica(int n);
QString NomeFileSaldi(const QString& numConto, int anno);
QString NomeFilePrNota(int mese, int anno);
QString NomeFileAppuntiScheda();

}  // namespace cashbook
