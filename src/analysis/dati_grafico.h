#pragma once

// The chart data file "DGrafico.Tmp": a title line, then a label line and a value line per point.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace analysis {

/// One row of the result grid as the chart writer sees it.
struct RigaGrafico {
    QString etichetta;     // already through EtichettaGrafico
    QString valore;        // the grid's value text, blank for zero
    bool grafico = false;  // the "Grafico" column reads exactly "Si"
};

enum class TipoGrafico { Normale = 0, ValoriMedi = 1, Cumulativo = 2, ConMedia = 3, Media = 4 };

/// The name of a chart kind (index of " Grafico ") shown under the analysis grid; empty for
/// "normale".
QString NomeTipoGrafico(int tipo);

struct ImpostazioniGrafico {
    TipoGrafico tipo = TipoGrafico::Normale;
    bool diff = false;
    int k = 3;  // moving-average length; above 100 counts as 100
};

struct DatiGraficoScritti {
    QByteArray bytes;
    int punti = 0;     // points of the main pass
    int puntiPre = 0;  // points of the raw first series (multi, kinds 1 and 4)
};

/// The chart label of a grid row: the first `lunghezza` characters, trimmed, when `corte`;
/// "*" when empty.
QString EtichettaGrafico(const QString& testo, bool corte, int lunghezza);

/// The file's bytes for the rows, in Windows-1252 with CR LF.
DatiGraficoScritti formatDatiGrafico(const QString& titolo, const std::vector<RigaGrafico>& righe,
                                     const ImpostazioniGrafico& imp, bool multi);

struct EsitoScritturaGrafico {
    bool ok = false;       // at least one point written
    bool scritto = false;  // the file was rewritten
    int puntiPre = 0;
};

/// Rewrites the file at `percorso` (normally PercorsoDGrafico()); false when it cannot be
/// written or no point was written.
EsitoScritturaGrafico ScriviDatiGrafico(const QString& percorso, const QString& titolo,
                                        const std::vector<RigaGrafico>& righe,
                                        const ImpostazioniGrafico& imp, bool multi);

/// Points per series of the multi-series windows: `puntiPre` for kinds 1 and 4, else by the
/// grouping name of the last analysis ("Quindicina", "Mese", ...).
int NumeroPuntiSerie(TipoGrafico tipo, const QString& raggruppamento, int puntiPre);

struct PuntoGrafico {
    QString etichetta;
    double valore = 0;
    quint32 colore = 0;  // 0x00BBGGRR
};

struct SerieGrafico {
    QString titolo;
    std::vector<PuntoGrafico> punti;
    bool negativi = false;
};

struct DatiGrafico {
    QString titolo;
    SerieGrafico serie;
};

/// The value of a value line; 0 when it does not parse.
double valoreGrafico(const QString& testo);

/// Single-series reading of the file's bytes. `colori` gives each point the next colour of
/// the program's cycle, otherwise red.
DatiGrafico parseDatiGrafico(QByteArrayView bytes, bool colori);
/// Reads the file; nothing when it cannot be opened.
std::optional<DatiGrafico> LeggiDatiGrafico(const QString& percorso, bool colori);

/// The ten series of a multi-series window and its current series (-1 after "Azzera").
struct GraficoMulti {
    static constexpr int numeroSerie = 10;
    QString titolo;
    std::array<SerieGrafico, numeroSerie> serie;
    std::array<quint32, numeroSerie> colori{};
    int indice = -1;
    /// Series opened since "Azzera", at most numeroSerie: once the current one has gone
    /// round, every series holds data again.
    int aperte = 0;
    int lunghezzaTitolo = 100;  // 100 in the multi-bar window, 10 in the multi-line one

    void Azzera();
};

/// Multi-series reading of the file's bytes into the next series (and, when n > 0, the
/// ones after it every n points).
void parseDatiGraficoMulti(GraficoMulti& g, QByteArrayView bytes, bool primaApertura, int n);
/// Reads the file; false, the new series empty and the chart title untouched, when it cannot
/// be opened.
bool LeggiDatiGraficoMulti(GraficoMulti& g, const QString& percorso, bool primaApertura, int n);

/// Copies the chart data file to `nome` with its extension forced to "das".
[[nodiscard]] bool SalvaDatiGrafico(const QString& dati, const QString& nome);
/// Copies the saved chart data `nome` (extension forced to "das") over the chart data file;
/// it stays as it was, and the error is shown, when `nome` cannot be read or holds no line.
[[nodiscard]] bool CaricaDatiGrafico(const QString& nome, const QString& dati);

}  // namespace analysis
