#pragma once

#include <QString>

// A "mailto:" link that opens the mail composer with a subject and a body. Both are
// percent-encoded as URL query values, so a "#", a "&" or a line break in them arrives as
// written instead of ending the link.
QString mailLink(const QString& subject, const QString& body);

// Text with its markup taken out (tags dropped, the few escaped characters written plainly),
// for a mail body that shows the words and not the marks.
QString withoutMarkup(const QString& markup);
