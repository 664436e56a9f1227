#pragma once
// The load–stroke curve and the press check on the command line: the options
// of a calculating command (forward, backward, project) read before anything
// is computed or written, the members they add to the printed object, and the
// CSV and the report page they write.
#include "Calculations.h"
#include "FileOutputs.h"
#include "Options.h"
#include "core/JsonWriter.h"
#include "domain/Press.h"

#include <functional>
#include <optional>

namespace prolis::cli {

// The options every calculating command takes for the curve and the press.
const QSet<QString>& pressValuedOptions(); // --press, --press-file, --load-stroke-csv, --press-pdf
inline const QString LoadStrokeFlag = QStringLiteral("--load-stroke");
extern const char* const PressHelp;

struct PressRequest {
    bool curveMembers = false; // "loadStroke" in the printed object
    std::optional<press::Press> press;
    QString csv, pdf; // empty: not asked for

    bool any() const { return curveMembers || press || !csv.isEmpty() || !pdf.isEmpty(); }
};

// The options read: a press by its name from the database or from a file
// (refused as a bad material file or an unknown material is), nothing else
// touched.
Outcome<PressRequest> pressRequest(const Options& o, MaterialDatabase& db);

// The press file of --press-file: refused (Failed) when it cannot be read or
// is no press, naming the file and the key.
Outcome<press::Press> pressFile(const QString& path);

struct PressAnswer {
    press::LoadStroke curve;
    std::optional<press::PressVerdict> verdict;
};

// The curve (and the check) of one calculation; refused when it has none.
Outcome<PressAnswer> pressAnswer(const PressRequest& request, const proc::Calculation& c);

// The members the request adds to a calculation's object.
void writePressMembers(JsonWriter& w, const PressRequest& request, const PressAnswer& answer);

// The CSV and the report page the request asks for.
// `more` pages follow the press's on --press-pdf (the tools').
Checked writePressFiles(const PressRequest& request, const PressAnswer& answer, const proc::Calculation& c,
                        FileOutputs& files, const QList<out::Page>& more = {});

} // namespace prolis::cli
