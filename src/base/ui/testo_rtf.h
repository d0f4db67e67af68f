#pragma once

// The bridge between the platform's RTF documents and Qt's rich-text documents.

#include "platform/result.h"
#include "platform/rtf.h"

#include <QString>

class QTextDocument;

namespace base::ui {

/// Replaces the content of target with doc; font sizes are multiplied by scale
/// (1.0 = as written, runs without a size keep the document's default font).
void fillTextDocument(const platform::RtfDocument& doc, QTextDocument& target, double scale = 1.0);

/// The paragraphs and character formats of a QTextDocument as an RTF document.
platform::RtfDocument rtfFromTextDocument(const QTextDocument& source);

/// Reads an RTF file into doc; web addresses written as plain text become links.
platform::Result loadRtfFile(const QString& path, platform::RtfDocument& doc);

/// Marks "http://", "https://" and "www." addresses inside plain runs as links.
void linkWebAddresses(platform::RtfDocument& doc);

}  // namespace base::ui
