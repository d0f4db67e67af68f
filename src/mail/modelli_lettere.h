#pragma once

// Letters list core: the binders of letter models, the model files of a binder and the
// key lists of a record.

#include "platform/result.h"

#include <QDate>
#include <QString>

#include <vector>

namespace archive {
struct RecArchivio;
struct ELEM;
}  // namespace archive

namespace mail {

inline constexpr int NumeroRaccoglitori = 4;
inline constexpr int MaxCampiLettera = 99;

/// The models' extension of binder b (0-3 for A-D): "mlc", or "mla" for the articles
/// archive, with the binder's digit in place of the "l" for b > 0.
[[nodiscard]] QString EstensioneRaccoglitore(int raccoglitore, bool articoli);
/// "A" .. "D".
[[nodiscard]] QString LetteraRaccoglitore(int raccoglitore);

/// State of the letters list kept while the program runs.
struct StatoModelliLettere {
    QString ultimaRicerca;
};
StatoModelliLettere& statoModelliLettere();

/// The binder chosen last (0-3), kept in the last-session file.
[[nodiscard]] int RaccoglitoreLettere();
void ImpostaRaccoglitoreLettere(int raccoglitore);

/// One model of a binder: its title and the file as it lies on disk.
struct ModelloLettera {
    QString titolo;
    QString percorso;
};

/// The models of the folder whose extension is estensione (any case), whose title in
/// capitals holds cerca (trimmed, any case; empty: every model), sorted by title. Each
/// keeps its real file name, so a file copied from Windows in other case is found.
[[nodiscard]] std::vector<ModelloLettera> ElencoModelli(const QString& cartella,
                                                        const QString& estensione,
                                                        const QString& cerca);

/// The question asked before a model is deleted.
[[nodiscard]] QString DomandaCancellaModello(const QString& titolo);
/// Deletes the model's file.
[[nodiscard]] platform::Result CancellaModello(const QString& percorso);

/// What the letters list knows of the record being written.
struct DatiRecordLettera {
    QString data;  ///< the chosen date, as shown
    int progressivo = 0;
};

/// Fills the editor's key lists and recipient from the element (its text, fields
/// 1..min(Arita, 99), its e-mail field) and the chosen date and signatures; sets
/// ProgressivoLettere. Reads the signature settings.
void PreparaChiaviElemento(const archive::RecArchivio* arc, const archive::ELEM* e,
                           const DatiRecordLettera& dati);

/// The elements a letter is written for: the current one alone, or each selected one
/// from the current element to the end of the list, in list order.
[[nodiscard]] std::vector<archive::ELEM*> ElementiDaScrivere(const archive::RecArchivio* arc,
                                                             bool soloCorrente);
/// The second choice of " Anteprima di ": n (with thousands separators) + plural name.
[[nodiscard]] QString TestoAnteprimaDi(int n, const QString& plurale);

}  // namespace mail
