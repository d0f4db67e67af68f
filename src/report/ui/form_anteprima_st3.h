#pragma once

// "Anteprima di stampa": the page view of a rich-text file, printed page by page.

#include "platform/result.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrintDialog;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace report::ui {

class VistaPagine;

/// The page view of a rich-text file: whole page, page width, a zoom, or several pages,
/// with or without the margins drawn; printed page by page.
class TFormAnteprimaSt3 : public QDialog {
    Q_OBJECT
public:
    explicit TFormAnteprimaSt3(QWidget* parent = nullptr);

    enum ModoScala { Altezza = 0, Larghezza = 1, Zoom = 2, PiuPagine = 3 };

    QWidget* tabPreview;
    QComboBox* cbScaleMode;
    QCheckBox* mnuMargins;
    QSpinBox* udZoom;
    QSpinBox* udCols;
    QSpinBox* udRows;

    /// Loads the file into Editor (a ".txt" file as plain text).
    platform::Result caricaFile(const QString& nomeFile);
    void RendiAnteprima();
    void ImpostaPaginaAnteprima();
    void AggiornaPagineAnteprima();
    void AggiornaPannelloAnteprima();
    /// Pages of the last rendering; 0 for an empty text.
    int pagine() const { return m_pagine; }
    bool piuColonne() const { return m_piuColonne; }
    void impostaModo(int modo);
    /// Prints pages da..a (1-based; 0, 0 all) without the margins drawn; an error box when it
    /// fails.
    bool stampaSu(QPrinter& stampante, int da, int a);

    QString nomeDocumento;
    bool paginaAttiva = true;
    bool pronta = false;

    /// The print dialog; tests replace it (false: cancelled).
    std::function<bool(QPrintDialog& dialogo)> eseguiDialogoStampa;
    std::function<bool(QPrinter& stampante)> dialogoImpostaStampante;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void done(int risultato) override;

private:
    // The page view's entry routine sets the window up for a file of its own.
    friend void MostraPaginaAnteprima(const QString& nomeFile);

    void stampa();
    void impostaStampante();
    int modoCorrente() const;
    /// The page view at the top of the first page, its title in sight.
    void mostraInizio();

    bool m_piuColonne = false;
    int m_pagine = 0;
    QTabWidget* m_pageControl1 = nullptr;
    QTextEdit* m_editor = nullptr;
    VistaPagine* m_jvPreviewDoc1 = nullptr;
    QLabel* m_labelVisualizzare = nullptr;
    QLabel* m_labelMargini = nullptr;
    QLabel* m_labelZoom = nullptr;
    QLabel* m_labelColonne = nullptr;
    QLabel* m_labelRighe = nullptr;
    QLabel* m_labelPagine = nullptr;
    QPushButton* m_bitBtnStampa = nullptr;
    QPushButton* m_bitBtnImposta = nullptr;
    QPushButton* m_bitBtnEsci = nullptr;
};

/// Shows the file in the page view, modally; the text preview calls it on "Anteprima.rtf".
void MostraPaginaAnteprima(const QString& nomeFile);

}  // namespace report::ui
