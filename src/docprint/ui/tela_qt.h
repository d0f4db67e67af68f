#pragma once

// The layout engine's target over a QPainter: the preview bitmap, a QPrinter or a QPdfWriter
// (resolution 96, so PDF points times 1.332 give its device pixels).

#include "docprint/tela_layout.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <optional>

class QPdfWriter;
class QPrinter;

namespace docprint::ui {

class TelaQt final : public TelaLayout {
public:
    /// The preview bitmap, which must outlive the target; it is filled white.
    explicit TelaQt(QImage& bitmap);
    /// A print job; the orientation follows the layout's Orientamento (1 landscape,
    /// 2 portrait) for the job and is restored afterwards.
    TelaQt(QPrinter& stampante, int orientamento);
    TelaQt(QPdfWriter& pdf, bool orizzontale);
    ~TelaQt() override;

    [[nodiscard]] TargetLayout tipo() const override { return m_tipo; }
    [[nodiscard]] QSize pagina() const override;
    void inizia(const QString& titolo) override;
    void nuovaPagina(bool orizzontale) override;
    void termina() override;
    void annulla() override;
    void carattere(const QString& nome, int punti, int stile, quint32 colore) override;
    [[nodiscard]] QSize misuraTesto(const QString& testo) override;
    void testo(int x, int top, const QRect& ritaglio, const QString& testo) override;
    void penna(quint32 colore, int spessore) override;
    void pennello(quint32 colore, bool pieno) override;
    void linea(QPoint da, QPoint a) override;
    void rettangolo(const QRect& r) override;
    void rettangoloArrotondato(const QRect& r, int angolo) override;
    void ellisse(const QRect& r) override;
    void riempi(const QRect& r, quint32 colore) override;
    [[nodiscard]] QSize caricaImmagine(const QString& percorso) override;
    void disegnaImmagine(const QRect& r) override;
    bool disegnaModuli(const QRect& r, const MatriceCodice& simbolo) override;

private:
    void usaPenna();

    TargetLayout m_tipo;
    QImage* m_bitmap = nullptr;
    QPrinter* m_stampante = nullptr;
    QPdfWriter* m_pdf = nullptr;
    int m_orientamento = 0;
    int m_orientamentoOriginale = -1;
    QPainter m_painter;
    QFont m_font;
    std::optional<QFontMetrics> m_metriche;
    QColor m_coloreTesto = Qt::black;
    QPen m_penna;
    bool m_pennaTesto = false;
    struct Immagine {
        QImage immagine;
        bool senzaPerdite = true;  ///< not a JPEG: a PDF keeps its every pixel
    };
    // Pictures are loaded once per run: a logo is drawn on every page.
    QHash<QString, Immagine> m_immagini;
    Immagine m_immagine;
};

}  // namespace docprint::ui
