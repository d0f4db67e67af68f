#pragma once

// Parameter files: opening with retries and the "Old" copy, saving with backup copies, and
// the encoding of each kind of value on its line. tabella_parametri.h maps lines to values.

#include "base/tabella_parametri.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace base {

/// Unit state of the parameter files.
struct StatoFileParametri {
    /// The digit of the "Sv" backup copy; empty: drawn at random 0..9.
    std::function<int()> cifraCasuale;
};

StatoFileParametri& statoFileParametri();

// Parameter files hold one value per line, Windows-1252, CR LF, no keys: a line's meaning
// is its position. Readers see every line past the end of the file as an empty line.

/// The lines of an opened parameter file and the reading position.
class LettoreParametri {
public:
    LettoreParametri() = default;
    explicit LettoreParametri(QStringList righe) : m_righe(std::move(righe)) {}

    /// The raw line.
    QString LeggiTesto();
    /// Rounded to an integer; empty reads 0; not a number reads 0 and marks bad data.
    int LeggiIntero();
    /// Exponent notation when an "E" stands after the tenth character, else picture
    /// code 30; not a number reads 0 and marks bad data.
    double LeggiReale();
    bool LeggiBool();     ///< integer above 0
    bool LeggiBoolNeg();  ///< integer equal to 0, so an empty line is true
    /// Skips to just after the end line, reading at most 1001 lines in all.
    void SaltaAFineDati();

    bool datiErrati() const { return m_datiErrati; }
    void azzeraDatiErrati() { m_datiErrati = false; }
    void segnaDatiErrati() { m_datiErrati = true; }
    /// Lines read so far (the next line is righe()[posizione()]).
    int posizione() const { return m_pos; }
    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
    int m_pos = 0;
    bool m_datiErrati = false;
};

/// The lines of a parameter file being written; RiscriviFileParametri saves them.
class ScrittoreParametri {
public:
    /// Trimmed of characters below 33 at both ends, then stripped of those below 32, until
    /// that changes nothing more.
    void ScriviTesto(const QString& v);
    /// Plain decimal digits; 0 as an empty line.
    void ScriviIntero(int v);
    /// Picture code 30 without thousands separators; 0 as an empty line.
    void ScriviReale(double v);
    void ScriviBool(bool v);     ///< "1" or an empty line
    void ScriviBoolNeg(bool v);  ///< an empty line for true, "1" for false
    /// n empty lines, then the end line.
    void ScriviFineDati(int n);
    /// A line exactly as given.
    void scriviRiga(const QString& riga) { m_righe.append(riga); }

    const QStringList& righe() const { return m_righe; }

private:
    QStringList m_righe;
};

/// The run-time library's exponent notation: 23 characters, " 1.50000000000000E+0001".
QString RealeInEsponente(double x);

/// Opens nome for reading (4 attempts), else its "Old" copy (4 more). caricatoOk tells
/// whether nome itself was read: a file that is empty counts as not read. When neither
/// opens, avvisa is set and the installation marker exists, the user is told
/// "Attenzione! File parametri "<name>" non trovato". Returns whether lines were read.
[[nodiscard]] bool ApriFileParametri(LettoreParametri& f, bool& caricatoOk, const QString& nome,
                                     bool avvisa);
/// Whether nome or its "Old" copy is there with something in it: when ApriFileParametri
/// then reads nothing, the file holds values that could not be read.
[[nodiscard]] bool FileParametriPresente(const QString& nome);

/// Saves the lines as nome through a temporary file (4 attempts), after copying the old
/// file to its "Old" and "Sv" + digit copies when copie is set. A failed save leaves the
/// old file as it was and is logged; the result tells whether the file was saved.
[[nodiscard]] bool RiscriviFileParametri(const ScrittoreParametri& f, bool copie,
                                         const QString& nome);

/// When nome exists, copies it to its "Old" copy and to one "Sv" + digit copy.
void CopiaSicurezzaFile(const QString& nome);
/// Replaces nome by a file of the single line riga; a failure is not reported.
void ScriviFileUnaRiga(const QString& riga, const QString& nome);
/// Copies a file, replacing the destination as a whole and keeping the source's
/// modification time; a failed copy leaves the destination as it was.
bool CopiaFile(const QString& origine, const QString& destinazione);
/// CopiaFile, and for an archive file (Arc, Dat, Key, Rec, Tab) a second copy whose
/// extension has "-" as third letter (Ar-, Da-, Ke-, Re-, Ta-).
void CopiaFileSalva(const QString& origine, const QString& destinazione);

}  // namespace base
