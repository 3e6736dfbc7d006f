#pragma once

#include "camera/CameraPlugin.h"
#include "camera/FrameSource.h"

#include <memory>

namespace kcam {

// A device of the system, through the multimedia plugin (loaded once, on first use, from
// beside the binary that holds this code).
class PluginFrameSource : public FrameSource, private plugin::Events
{
    Q_OBJECT

public:
    explicit PluginFrameSource(const QString &name, QObject *parent = nullptr);
    ~PluginFrameSource() override;

    bool available() const override;
    QString errorString() const override;
    QString description() const override;
    void start() override;
    void stop() override;
    void capture() override;

    // Where the plugin is looked for.
    static QString pluginPath();

private:
    void deviceFrame(const QImage &image) override;
    void deviceCaptured(const QImage &picture) override;
    void deviceFailed(const QString &reason) override;

    std::unique_ptr<plugin::Device> m_device;
    QString m_loadError;
};

} // namespace kcam
