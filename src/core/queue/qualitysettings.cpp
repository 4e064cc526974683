#include "queue/qualitysettings.h"

#include <algorithm>

const QList<QualitySetting> &qualitySettings()
{
    static const QList<QualitySetting> settings = {
        {QStringLiteral("sys_spec_Texture"), QStringLiteral("texture"),
         &BenchmarkJob::sysSpecTexture, 1, QStringLiteral("Texture Quality")},
        {QStringLiteral("sys_spec_ObjectDetail"), QStringLiteral("object_detail"),
         &BenchmarkJob::sysSpecObjectDetail, 2, QStringLiteral("Objects Quality")},
        {QStringLiteral("sys_spec_Shadows"), QStringLiteral("shadows"),
         &BenchmarkJob::sysSpecShadows, 4, QStringLiteral("Shadows Quality")},
        {QStringLiteral("sys_spec_Physics"), QStringLiteral("physics"),
         &BenchmarkJob::sysSpecPhysics, 6, QStringLiteral("Physics Quality")},
        {QStringLiteral("sys_spec_Shading"), QStringLiteral("shading"),
         &BenchmarkJob::sysSpecShading, 8, QStringLiteral("Shaders Quality")},
        {QStringLiteral("sys_spec_VolumetricEffects"), QStringLiteral("volumetric_effects"),
         &BenchmarkJob::sysSpecVolumetricEffects, 0, QStringLiteral("Volumetric Effects")},
        {QStringLiteral("sys_spec_GameEffects"), QStringLiteral("game_effects"),
         &BenchmarkJob::sysSpecGameEffects, 10, QStringLiteral("Game Effects")},
        {QStringLiteral("sys_spec_PostProcessing"), QStringLiteral("post_processing"),
         &BenchmarkJob::sysSpecPostProcessing, 9, QStringLiteral("Postprocessing")},
        {QStringLiteral("sys_spec_Particles"), QStringLiteral("particles"),
         &BenchmarkJob::sysSpecParticles, 7, QStringLiteral("Particles Quality")},
        {QStringLiteral("sys_spec_Water"), QStringLiteral("water"), &BenchmarkJob::sysSpecWater, 5,
         QStringLiteral("Water Quality")},
        {QStringLiteral("sys_spec_Sound"), QStringLiteral("sound"), &BenchmarkJob::sysSpecSound, 3,
         QStringLiteral("Sound Quality")},
    };
    return settings;
}

QList<QualitySetting> qualitySettingsInConfigOrder()
{
    QList<QualitySetting> settings = qualitySettings();
    std::sort(settings.begin(), settings.end(),
              [](const QualitySetting &a, const QualitySetting &b) {
                  return a.configLine < b.configLine;
              });
    return settings;
}

QList<QualitySetting> qualitySettingsByName()
{
    QList<QualitySetting> settings = qualitySettings();
    std::sort(settings.begin(), settings.end(),
              [](const QualitySetting &a, const QualitySetting &b) { return a.name < b.name; });
    return settings;
}

QString qualityLetter(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("L");
    case 1:
        return QStringLiteral("M");
    case 2:
        return QStringLiteral("H");
    case 3:
        return QStringLiteral("V");
    default:
        return QString();
    }
}
