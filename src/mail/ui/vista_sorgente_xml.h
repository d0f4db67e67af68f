#pragma once

// A read-only view of a file's source text: only the lines on screen are decoded and laid
// out, over a line index made by one pass over the bytes, so a file of any size opens at once.

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QString>

#include <memory>

namespace mail::ui {

class VistaSorgenteXml : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit VistaSorgenteXml(QWidget* parent = nullptr);
    ~VistaSorgenteXml() override;

    /// Shows UTF-8 bytes, sharing them: the view makes no copy of the text.
    void mostra(const QByteArray& byte);
    void svuota();
    bool vuota() const;
    /// Lines as a plain-text editor counts them: CR LF, LF and a lone CR each end one.
    qint64 righe() const;
    /// A line's text without its end, at most massimo UTF-16 units of it; empty past the last.
    QString testoRiga(qint64 riga, qint64 massimo = -1) const;
    qint64 primaRigaVisibile() const;
    /// The last line on screen, whole or in part.
    qint64 ultimaRigaVisibile() const;
    /// Where a line's character shows, in the viewport: its left edge, halfway down the line.
    QPoint punto(qint64 riga, qint64 colonna);
    bool haSelezione() const;
    /// The selected bytes decoded, line ends as the file has them.
    QString testoSelezionato() const;
    void selezionaTutto();
    void copia() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Dati;
    struct Pezzo;
    struct Riga;

    void aggiornaBarre();
    void azzeraRighe();
    Riga& riga(qint64 numero, qint64 inizio);
    void componi(Pezzo& p) const;
    void estendi(Riga& r, qreal finoA);
    qreal cima(qint64 numero) const;
    qint64 rigaDa(qreal y) const;
    qint64 posizioneDa(const QPoint& punto);
    void selezionaParola(const QPoint& punto);
    void trascina(const QPoint& punto);
    void pubblicaSelezione() const;

    std::unique_ptr<Dati> m_dati;
};

}  // namespace mail::ui
