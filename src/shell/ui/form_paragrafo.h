#pragma once

// "Paragrafo": the indents, alignment and spacing of a rich-text editor's paragraphs.

#include "shell/scelte.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class QSpinBox;
class QTextEdit;

namespace shell::ui {

class GruppoRadio;

/// Edits the paragraph attributes of a rich-text editor.
class TParagraphFormatForm : public QDialog {
    Q_OBJECT
public:
    explicit TParagraphFormatForm(QWidget* parent = nullptr);

    /// Spacing is offered only from rich-text version 2 on.
    void prepara(const AttributiParagrafo& attributi, int versioneRichEdit);
    /// The attributes as the controls show them, from the ones given to prepara.
    AttributiParagrafo attributi() const;

    /// Confirms only when every number box reads.
    void accept() override;

private:
    AttributiParagrafo m_iniziali;
    QGroupBox* m_indentBox = nullptr;
    QSpinBox* m_leftIndent = nullptr;
    QSpinBox* m_rightIndent = nullptr;
    QSpinBox* m_firstIndent = nullptr;
    GruppoRadio* m_alignment = nullptr;
    QGroupBox* m_spacingBox = nullptr;
    QSpinBox* m_spaceBefore = nullptr;
    QSpinBox* m_spaceAfter = nullptr;
    QSpinBox* m_lineSpacing = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QPushButton* m_buttonAnnulla = nullptr;
};

/// True when confirmed; then the attributes are changed.
bool FormatoParagrafo(AttributiParagrafo& attributi, int versioneRichEdit = 2);
/// The same on the paragraphs of the editor's selection; the dialog's numbers are the
/// document's pixels divided by pixelPerUnita.
bool FormatoParagrafo(QTextEdit* editor, double pixelPerUnita = 1.0);

}  // namespace shell::ui
