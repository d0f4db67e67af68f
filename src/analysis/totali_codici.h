#pragma once

// Sums of movement amounts keyed by the code bytes, kept in the order codes first appear.

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace analysis {

/// An open-addressing table over codes of at most 5 bytes, so a month file is summed
/// without decoding a code per movement.
class TotaliCodici {
public:
    TotaliCodici();

    void aggiungi(QByteArrayView codice, double importo);
    /// Adds every sum of altri, in its order.
    void unisci(const TotaliCodici& altri);

    struct Voce {
        quint64 chiave = 0;
        double totale = 0;
    };
    /// The codes in the order they first appeared.
    const std::vector<Voce>& voci() const { return m_voci; }
    /// The code of a key, decoded from Windows-1252.
    static QString codice(quint64 chiave);

private:
    void aggiungiChiave(quint64 chiave, double importo);
    void cresci();

    std::vector<qint32> m_posti;  ///< index into m_voci + 1; 0 is a free slot
    std::vector<Voce> m_voci;
};

/// Clears the upper halves of the vector registers when the processor has them. Some
/// libraries the windows load leave them dirty, which halves the speed of the readers'
/// scalar code on x86-64 until the next clear; the readers call this before each file.
void clearUpperVectorState();

}  // namespace analysis
