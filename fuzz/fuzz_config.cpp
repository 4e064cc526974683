// The console configuration of any job: exactly the lines a job asks for, in their order,
// and the file's bytes are those lines joined by CR LF.
#include "fuzzinput.h"
#include "run/gamefiles.h"

#include <QStringList>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const BenchmarkJob job = input.job();
    const QStringList lines = configLines(job);

    QStringList expected;
    for (const char *name :
         {"sys_spec_VolumetricEffects=", "sys_spec_Texture=", "sys_spec_ObjectDetail=",
          "sys_spec_Sound=", "sys_spec_Shadows=", "sys_spec_Water=", "sys_spec_Physics=",
          "sys_spec_Particles=", "sys_spec_Shading=", "sys_spec_PostProcessing=",
          "sys_spec_GameEffects="})
        expected << QLatin1String(name);
    if (job.antialias >= 0 && job.antialias <= 6)
        expected << QStringLiteral("r_FSAA=") << QStringLiteral("r_FSAA_samples=")
                 << QStringLiteral("r_FSAA_quality=");
    expected << QStringLiteral("r_width=") + job.width << QStringLiteral("r_height=") + job.height
             << QStringLiteral("r_vsync=") << QStringLiteral("r_Fullscreen=1") << job.customCvars
             << QStringLiteral("map ") + job.level << QStringLiteral("g_godMode=1")
             << QStringLiteral("i_noweaponlimit 1") << QStringLiteral("i_unlimitedammo 1")
             << QStringLiteral("demo_file=quillmark") << QStringLiteral("demo_num_runs=")
             << QStringLiteral("demo_quit=1") << QStringLiteral("hud_startPaused=0")
             << QStringLiteral("demo");
    if (job.timeOfDay > 0)
        expected << QStringLiteral("demo_time_of_day=");
    expected << QStringLiteral("demo_restart_level=2");
    if (job.takeScreenshot)
        expected << QStringLiteral("demo_screenshot_frame=");
    expected << QStringLiteral("demo_ai=0") << QStringLiteral("sys_flash=0")
             << QStringLiteral("s_DialogVolume=0") << QStringLiteral("r_nodrawnear=0");

    check(lines.size() == expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        check(lines.at(i).startsWith(expected.at(i)));
    check(lines.at(0) == QStringLiteral("sys_spec_VolumetricEffects=") +
                             QString::number(job.sysSpecVolumetricEffects + 1));
    check(configBytes(job) == lines.join(QStringLiteral("\r\n")).toLocal8Bit());
    return 0;
}
