// See PortalCaptureShortcut.h.
#include "platform/linux/portal/PortalCaptureShortcut.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vorneka::linuxshell {
namespace {

// The trigger asked for last ("" for none); nothing when never asked.
std::optional<QString> Recorded(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray line = in.readLine(256);
  if (!line.endsWith('\n')) return std::nullopt;  // cut short: ask again
  return QString::fromUtf8(line.chopped(1));
}

void Record(const QString& file, const QString& trigger) {
  QDir().mkpath(QFileInfo(file).path());
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return;  // asked again at the next start: no worse than before
  out.write(trigger.toUtf8() + '\n');
  out.commit();
}

}  // namespace

PortalCaptureShortcut::PortalCaptureShortcut(PortalShortcuts& shortcuts, QString recordFile,
                                             std::function<void()> nothingBound)
    : shortcuts_(shortcuts), record_(std::move(recordFile)), nothingBound_(std::move(nothingBound)) {}

void PortalCaptureShortcut::Update(const QString& description, const QString& trigger) {
  if (Recorded(record_) == trigger) {
    shortcuts_.Restore(description, trigger, [](PortalResult) {});
    return;
  }
  shortcuts_.Bind(description, trigger, [this, trigger](PortalResult result) {
    // Asked and answered: not asked again for the same trigger.
    if (result.outcome == PortalOutcome::Done || result.outcome == PortalOutcome::Cancelled) Record(record_, trigger);
    if ((result.outcome == PortalOutcome::Done && !shortcuts_.Active()) || result.outcome == PortalOutcome::Cancelled) {
      if (nothingBound_) nothingBound_();
    }
  });
}

}  // namespace vorneka::linuxshell
