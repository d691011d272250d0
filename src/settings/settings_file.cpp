#include "settings/settings_file.h"

#include <vector>

#include "platform/texts.h"
#include "settings/color_text.h"

namespace {
constexpr char kAutomatic[] = "Automatic";
constexpr const char* kSectionUnstored = nullptr;  // a field another row's keys hold (FontColor: the font's Color)
constexpr int32_t kFirstRunProbe = -101;
// Largest period in minutes whose milliseconds still fit a 32-bit timer interval.
constexpr int32_t kMaxFreeEveryMinutes = 0x7FFFFFFF / 60000;
constexpr int32_t kMaxTopProcessCount = 100;

// One key as a save writes it.
struct SettingKey {
    const char* Section;
    const char* Key;
    std::string Text;
};

bool HasKey(IProfile& profile, const char* section, const char* key) {
    constexpr char kMissing[] = "\x01";
    return profile.ReadString(section, key, kMissing) != kMissing;
}

// How each kind of setting reads (the value already in the record is the default) and which keys it writes.
void ReadSetting(SettingKinds::Flag, IProfile& profile, const char* section, const char* key, bool& value) {
    value = ReadBool(profile, section, key, value);
}
void AddKeys(SettingKinds::Flag, const char* section, const char* key, bool value, std::vector<SettingKey>& keys) {
    keys.push_back({section, key, value ? "1" : "0"});
}

void ReadSetting(SettingKinds::Number, IProfile& profile, const char* section, const char* key, int32_t& value) {
    value = ReadInteger(profile, section, key, value);
}
void AddKeys(SettingKinds::Number, const char* section, const char* key, int32_t value, std::vector<SettingKey>& keys) {
    keys.push_back({section, key, std::to_string(value)});
}

void ReadSetting(SettingKinds::Color, IProfile& profile, const char* section, const char* key, ColorValue& value) {
    if (section && HasKey(profile, section, key))
        value = ReadColorSetting(profile, key);
}
void AddKeys(SettingKinds::Color,
             const char* section,
             const char* key,
             ColorValue value,
             std::vector<SettingKey>& keys) {
    if (section)
        keys.push_back({section, key, value == kAutomaticColor ? kAutomatic : ColorToText(value)});
}

// The Font section's five keys; the display font as it stood before loading supplies the defaults.
void ReadSetting(SettingKinds::Font, IProfile& profile, const char* section, const char*, FontSpec& font) {
    font.Name = profile.ReadString(section, "Name", font.Name);
    font.CharSet = ReadInteger(profile, section, "CharSet", font.CharSet);
    font.Color = ReadInteger(profile, section, "Color", font.Color);
    font.Size = ReadInteger(profile, section, "Size", font.Size);
    font.Style = ReadInteger(profile, section, "Style", font.Style);
}
void AddKeys(SettingKinds::Font,
             const char* section,
             const char*,
             const FontSpec& font,
             std::vector<SettingKey>& keys) {
    keys.push_back({section, "Name", font.Name});
    keys.push_back({section, "CharSet", std::to_string(font.CharSet)});
    keys.push_back({section, "Color", std::to_string(font.Color)});
    keys.push_back({section, "Size", std::to_string(font.Size)});
    keys.push_back({section, "Style", std::to_string(font.Style)});
}

// A language the program does not speak reads as the default.
void ReadSetting(SettingKinds::LanguageTag,
                 IProfile& profile,
                 const char* section,
                 const char* key,
                 std::string& language) {
    language = LanguageSetting(LanguageFromSetting(profile.ReadString(section, key, language)));
}
void AddKeys(SettingKinds::LanguageTag,
             const char* section,
             const char* key,
             const std::string& language,
             std::vector<SettingKey>& keys) {
    keys.push_back({section, key, language});
}

// Every key a save writes, with its text, in the rows' order, which is the file's: General keys, the font, the two
// thresholds, the colours, and the keys added since (the language first) last, so that older files keep their order.
std::vector<SettingKey> SettingKeys(const Settings& s) {
    std::vector<SettingKey> keys;
#define LUMIVEX_SETTING_KEYS(field, kind, defaultValue, section, key, ...) \
    AddKeys(SettingKinds::kind{}, kSection##section, key, s.field, keys);
    LUMIVEX_SETTINGS(LUMIVEX_SETTING_KEYS)
#undef LUMIVEX_SETTING_KEYS
    return keys;
}

// Writes each key whose text differs from asRead's, or that the file lacks; every key without asRead.
bool WriteKeys(IProfile& profile, const Settings& s, const Settings* asRead) {
    const std::vector<SettingKey> keys = SettingKeys(s);
    const std::vector<SettingKey> before = asRead ? SettingKeys(*asRead) : std::vector<SettingKey>();
    for (size_t i = 0; i < keys.size(); ++i) {
        const SettingKey& k = keys[i];
        if (asRead && k.Text == before[i].Text && HasKey(profile, k.Section, k.Key))
            continue;
        if (!profile.WriteString(k.Section, k.Key, k.Text))
            return false;
    }
    return profile.Commit();
}

// A hand-edited file must not make a timer fire continuously, overflow its interval, ask for more process rows
// than the menu offers or set a percentage outside 0-100; every other value loads as written.
void KeepTimersSafe(Settings& s) {
    const Settings defaults;
    if (s.RefreshRate <= 0)
        s.RefreshRate = defaults.RefreshRate;
    if (s.FreeEveryMinutes <= 0)
        s.FreeEveryMinutes = defaults.FreeEveryMinutes;
    if (s.FreeEveryMinutes > kMaxFreeEveryMinutes)
        s.FreeEveryMinutes = kMaxFreeEveryMinutes;
    if (s.TopProcessCount > kMaxTopProcessCount)
        s.TopProcessCount = kMaxTopProcessCount;
    // Percentages outside their range would warn on every tick or name every process: they read as the default.
    if (s.CommitRedPercent < 0 || s.CommitRedPercent > 100)
        s.CommitRedPercent = defaults.CommitRedPercent;
    if (s.HistoryGrowthShare < 1 || s.HistoryGrowthShare > 100)
        s.HistoryGrowthShare = defaults.HistoryGrowthShare;
}
}  // namespace

ColorValue ReadColorSetting(IProfile& profile, const std::string& key) {
    std::string text = profile.ReadString(kSectionColors, key, kAutomatic);
    if (text.empty() || text == kAutomatic)
        return kAutomaticColor;
    return TextToColor(text);
}

void ApplyFontColor(Settings& settings) {
    settings.Font.Color = settings.FontColor == kAutomaticColor ? AutomaticColors::kFont : settings.FontColor;
}

LoadedSettings LoadSettings(IProfile& profile, const Settings& defaults) {
    LoadedSettings result;
    Settings& s = result.Values;
    s = defaults;
    result.FirstRun = ReadInteger(profile, kSectionGeneral, "ShowPercentage", kFirstRunProbe) == kFirstRunProbe;
#define LUMIVEX_READ_SETTING(field, kind, defaultValue, section, key, ...) \
    ReadSetting(SettingKinds::kind{}, profile, kSection##section, key, s.field);
    LUMIVEX_SETTINGS(LUMIVEX_READ_SETTING)
#undef LUMIVEX_READ_SETTING
    s.FontColor = s.Font.Color;
    ApplyFontColor(s);
    KeepTimersSafe(s);
    result.EveryKey = true;
    for (const SettingKey& k : SettingKeys(s))
        result.EveryKey = result.EveryKey && HasKey(profile, k.Section, k.Key);
    return result;
}

LoadedSettings LoadSettings(IProfile& profile, const FontSpec& currentFont) {
    Settings defaults;
    defaults.Font = currentFont;
    return LoadSettings(profile, defaults);
}

bool SaveSettings(IProfile& profile, const Settings& s) {
    return WriteKeys(profile, s, nullptr);
}

// What the program did not change keeps what the file has now: an edit by hand, or another copy's save, made while
// the program ran. A key the file lacks is written with the program's value, which for a key it lacked when read
// is the default (or a first-run theme's), so completing a short file changes what no one wrote.
bool SaveChangedSettings(IProfile& profile, const Settings& s, const Settings& asRead) {
    return WriteKeys(profile, s, &asRead);
}
