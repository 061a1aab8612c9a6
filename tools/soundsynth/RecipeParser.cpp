/*
 * Reads the text of a recipe, one command per line, into a Recipe of timed voice events and
 * effects. parse() strips the comment from each line, splits it into words and acts on the first;
 * the helpers turn the remaining words into checked values. Lines take effect in order, so tempo,
 * meter and instruments must stand before the lines that use them. Checks that need the whole
 * recipe, such as events against the length, wait until the last line is read. A fault throws a
 * RecipeError through the shared Context, which carries the current line number.
 */
#include "RecipeParser.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "RecipeError.h"

namespace soundsynth {

namespace {

// Half of AudioBuffer::kRate, and the upper limit for frequencies and filter cutoffs given as
// numbers. It has to follow if that rate changes.
constexpr double kNyquist = 22050;

// Where the parser stands. parse() moves line forward as it reads and sets it back to an event's
// own line for the checks at the end, so that fail() points at the right place.
struct Context {
    std::string file;
    int line = 0;
    [[noreturn]] void fail(const std::string& message) const { throw RecipeError(file, line, message); }
};

// Whitespace of any length separates words, so a setting must be written without spaces: "freq =
// 440" becomes three words and is refused, while "freq=440" is one.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// A comment runs from a '#' that begins a word to the end of the line ('#' inside a word is a sharp: F#4).
std::string withoutComment(const std::string& line) {
    // In "F#4:1 # hook" the first '#' follows a letter and stays; the second follows a space and
    // cuts the line there.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

// The whole text must be a finite number: "5x", "" and "inf" all give false. out may have been
// written even then, so callers must go by the result.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// A note name such as C4, F#3 or Bb5 as a frequency (A4 = 440 Hz). False when the text is no note name.
bool parseNote(const std::string& text, double& freq) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G')
        return false;
    int semitone = kSemitone[text[0] - 'A'];
    std::size_t i = 1;
    // The accidental may carry the semitone outside 0..11, which the sum below absorbs: Cb4 gives
    // 12 * 5 - 1 = 59, the same pitch as B3.
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= text.size())
        return false;
    const std::string octaveText = text.substr(i);
    if (octaveText.size() > 2 ||
        (octaveText[0] != '-' && !std::isdigit(static_cast<unsigned char>(octaveText[0]))))
        return false;
    for (std::size_t k = 1; k < octaveText.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(octaveText[k])))
            return false;
    const int octave = std::atoi(octaveText.c_str());
    // C4 is 12 * 5 + 0 = 60 and A4 is 69, the reference for 440 Hz. Bb5 gives 72 + 10 = 82,
    // thirteen semitones above A4, or about 932 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    freq = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Both limits are allowed values. The key serves just to name the setting in the error message.
double number(const Context& ctx, const std::string& key, const std::string& text, double lo, double hi) {
    double value = 0;
    if (!parseNumber(text, value))
        ctx.fail("'" + text + "' is not a number (" + key + ")");
    if (value < lo || value > hi) {
        std::ostringstream msg;
        msg << key << " " << text << " is out of range (" << lo << " to " << hi << ")";
        ctx.fail(msg.str());
    }
    return value;
}

Range range(const Context& ctx, const std::string& key, const std::string& text, double lo, double hi,
            bool notes) {
    const auto tilde = text.find('~');
    // A note name is tried first when notes are allowed, and other text must then pass as a
    // number. An empty side, as in "5~", therefore fails as not a number.
    auto one = [&](const std::string& part) {
        double value = 0;
        if (notes && parseNote(part, value))
            return value;
        return number(ctx, key, part, lo, hi);
    };
    if (tilde == std::string::npos) {
        const double v = one(text);
        return {v, v};
    }
    // "C4~E4" becomes about 261.6 to 329.6. Equal ends pass, but a descending pair is refused,
    // since lo must not exceed hi.
    Range r{one(text.substr(0, tilde)), one(text.substr(tilde + 1))};
    if (r.lo > r.hi)
        ctx.fail(key + " range " + text + " runs backwards");
    return r;
}

// "a", "a~b", "a->b", "a~b->c~d".
Param param(const Context& ctx, const std::string& key, const std::string& text, double lo, double hi,
            bool notes = false) {
    Param p;
    p.set = true;
    // The arrow is looked for as a pair of characters, so minus signs do no harm: "-1->1" splits
    // into -1 and 1.
    const auto arrow = text.find("->");
    if (arrow == std::string::npos) {
        // Without an arrow both ends hold the same range and sweep stays false, so "a~b" means one
        // value from a range and not a movement from a to b.
        p.from = p.to = range(ctx, key, text, lo, hi, notes);
        return p;
    }
    p.from = range(ctx, key, text.substr(0, arrow), lo, hi, notes);
    p.to = range(ctx, key, text.substr(arrow + 2), lo, hi, notes);
    p.sweep = true;
    return p;
}

// The text in what goes into the message alone, so that the author learns which voice or
// instrument names the unknown wave.
Wave waveNamed(const Context& ctx, const std::string& word, const std::string& what) {
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},   {"square", Wave::Square},
                                                       {"saw", Wave::Saw},     {"triangle", Wave::Triangle},
                                                       {"noise", Wave::Noise}, {"crackle", Wave::Crackle}};
    const auto it = kWaves.find(word);
    if (it == kWaves.end())
        ctx.fail("'" + word + "' is no wave for " + what + " (sine, square, saw, triangle, noise, crackle)");
    return it->second;
}

// A dur below zero means that none was given. The recipe itself cannot produce one, because
// applyKeys() accepts nothing under 0.0001.
struct Timing {
    double at = 0;
    double dur = -1;
};

// Applies key=value words to a voice voice. Timing keys are taken only when timing is given.
void applyKeys(const Context& ctx, VoiceSettings& voice, const std::vector<std::string>& words,
               std::size_t first, const std::string& what, Timing* timing) {
    // Settings not mentioned keep the value the voice came with, and a key given twice keeps its
    // last value.
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        const auto eq = word.find('=');
        // A missing '=', an empty key and an empty value are all refused here, so both substrings
        // below hold text.
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size())
            ctx.fail("'" + word + "' is not key=value (" + what + ")");
        const std::string key = word.substr(0, eq);
        const std::string value = word.substr(eq + 1);
        // An instrument passes no timing, so "at" and "dur" fall through to the unknown parameter
        // error; its notes get their times from the notes line.
        if (timing && key == "at") {
            timing->at = number(ctx, key, value, 0, 600);
        } else if (timing && key == "dur") {
            timing->dur = number(ctx, key, value, 0.0001, 600);
        } else if (key == "freq") {
            // Of all the keys, this one alone takes note names as well as numbers, so
            // "freq=C4->C5" is a sweep of one octave.
            voice.freq = param(ctx, key, value, 1, kNyquist, true);
        } else if (key == "sweep") {
            if (value != "exp" && value != "lin")
                ctx.fail("sweep is exp or lin, not '" + value + "'");
            voice.expSweep = value == "exp";
        } else if (key == "duty") {
            voice.duty = number(ctx, key, value, 0.01, 0.99);
        } else if (key == "color") {
            if (value == "white")
                voice.color = NoiseColor::White;
            else if (value == "pink")
                voice.color = NoiseColor::Pink;
            else if (value == "brown")
                voice.color = NoiseColor::Brown;
            else
                ctx.fail("color is white, pink or brown, not '" + value + "'");
        } else if (key == "rate") {
            voice.rate = number(ctx, key, value, 0.1, 20000);
        } else if (key == "gain") {
            voice.gain = param(ctx, key, value, 0, 4);
        } else if (key == "pan") {
            voice.pan = param(ctx, key, value, -1, 1);
        } else if (key == "attack") {
            voice.attack = number(ctx, key, value, 0, 60);
        } else if (key == "decay") {
            voice.decay = number(ctx, key, value, 0, 60);
        } else if (key == "sustain") {
            voice.sustain = number(ctx, key, value, 0, 1);
        } else if (key == "release") {
            voice.release = number(ctx, key, value, 0, 60);
        } else if (key == "lowpass") {
            voice.lowpass = param(ctx, key, value, 10, kNyquist);
        } else if (key == "highpass") {
            voice.highpass = param(ctx, key, value, 10, kNyquist);
        } else if (key == "bandpass") {
            voice.bandpass = param(ctx, key, value, 10, kNyquist);
        } else if (key == "q") {
            voice.q = number(ctx, key, value, 0.1, 40);
        } else if (key == "vib_rate") {
            voice.vibRate = number(ctx, key, value, 0, 100);
        } else if (key == "vib_depth") {
            voice.vibDepth = number(ctx, key, value, 0, 24);
        } else if (key == "vib_fade") {
            voice.vibFade = number(ctx, key, value, 0, 60);
        } else if (key == "trem_rate") {
            voice.tremRate = number(ctx, key, value, 0, 100);
        } else if (key == "trem_depth") {
            voice.tremDepth = number(ctx, key, value, 0, 1);
        } else if (key == "fm_ratio") {
            voice.fmRatio = number(ctx, key, value, 0, 32);
        } else if (key == "fm_index") {
            voice.fmIndex = param(ctx, key, value, 0, 50);
        } else if (key == "detune") {
            voice.detune = number(ctx, key, value, -1200, 1200);
        } else if (key == "legato") {
            voice.legato = number(ctx, key, value, 0.05, 1);
        } else if (key == "count") {
            // The cast drops a fraction, so 2.7 gives 2 copies. The lower limit of 1 keeps the
            // count from becoming zero.
            voice.count = static_cast<int>(number(ctx, key, value, 1, 1000));
        } else if (key == "spread") {
            voice.spread = number(ctx, key, value, 0, 600);
        } else {
            ctx.fail("unknown parameter '" + key + "' for " + what);
        }
    }
}

// Word 0 is the command itself, so the settings start at word 1. Each key is tested together with
// the kind, which makes "size" an unknown parameter on a delay line. An empty value passes the
// first check here and is refused by number().
Effect effectFrom(const Context& ctx, EffectKind kind, const std::vector<std::string>& words) {
    Effect e;
    e.kind = kind;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const auto eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            ctx.fail("'" + words[i] + "' is not key=value (" + words[0] + ")");
        const std::string key = words[i].substr(0, eq);
        const std::string value = words[i].substr(eq + 1);
        if (key == "mix")
            e.mix = number(ctx, key, value, 0, 1);
        else if (kind == EffectKind::Reverb && key == "size")
            e.size = number(ctx, key, value, 0, 1);
        else if (kind == EffectKind::Reverb && key == "damp")
            e.damp = number(ctx, key, value, 0, 1);
        else if (kind == EffectKind::Delay && key == "time")
            e.time = number(ctx, key, value, 0.001, 4);
        else if (kind == EffectKind::Delay && key == "feedback")
            e.feedback = number(ctx, key, value, 0, 0.95);
        else
            ctx.fail("unknown parameter '" + key + "' for " + words[0]);
    }
    return e;
}

// Mixes the bytes into 64 bits in order, so the same name gives the same seed in every build. The
// multiplication is meant to wrap, which unsigned arithmetic defines. Reading the bytes as
// unsigned keeps the result independent of the platform's char. A change to either constant would
// give existing sounds other seeds.
std::uint64_t nameSeed(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

Recipe RecipeParser::parse(const std::string& text, const std::string& name, const std::string& file) {
    Recipe recipe;
    recipe.name = name;
    recipe.file = file;
    // The default, which a seed line replaces. Without such a line, renaming a recipe also changes
    // its seed.
    recipe.seed = nameSeed(name);
    Context ctx{file, 0};

    // Zero stands for no tempo line so far; the commands that count in beats test for it before
    // they divide.
    double tempo = 0;
    int meter = 4;
    double lengthSeconds = 0;
    int lengthLine = 0;
    std::map<std::string, VoiceSettings> instruments;

    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so that messages match the line
        // numbers of the file.
        ++ctx.line;
        const auto words = splitWords(withoutComment(raw));
        if (words.empty())
            continue;
        const std::string& cmd = words[0];
        // Counts the words after the command. The line is known to hold at least one word here, so
        // the subtraction cannot wrap.
        auto wantArgs = [&](std::size_t lo, std::size_t hi) {
            if (words.size() - 1 < lo || words.size() - 1 > hi)
                ctx.fail(cmd + " takes " +
                         (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                         " value" + (hi == 1 ? "" : "s"));
        };

        if (cmd == "length") {
            wantArgs(1, 2);
            lengthLine = ctx.line;
            if (words.size() == 3) {
                if (words[2] != "bars")
                    ctx.fail("length is given in seconds or as '<n> bars'");
                if (tempo <= 0)
                    ctx.fail("length in bars needs a tempo line before it");
                // Uses the tempo and meter as they stand at this line: 8 bars of 4 beats at tempo
                // 120 make 8 * 4 * 60 / 120 = 16 seconds. A later tempo line does not change the
                // result.
                lengthSeconds = number(ctx, "length", words[1], 1, 1000) * meter * 60.0 / tempo;
            } else {
                lengthSeconds = number(ctx, "length", words[1], 0.005, 120);
            }
            // The limit for plain seconds was checked above; this one catches lengths in bars,
            // such as 100 bars of 4 at tempo 120, which would last 200 seconds.
            if (lengthSeconds > 120)
                ctx.fail("length is over 120 seconds");
        } else if (cmd == "channels") {
            wantArgs(1, 1);
            if (words[1] != "1" && words[1] != "2")
                ctx.fail("channels is 1 or 2");
            recipe.channels = words[1] == "1" ? 1 : 2;
        } else if (cmd == "loop") {
            wantArgs(0, 0);
            recipe.loop = true;
        } else if (cmd == "level") {
            wantArgs(1, 1);
            recipe.level = number(ctx, "level", words[1], -40, 12);
        } else if (cmd == "seed") {
            wantArgs(1, 1);
            // The product of the largest seed still fits in 64 bits, so different whole seeds stay
            // different. The added 1 keeps seed 0 from giving 0, which Random would replace with
            // its own constant.
            recipe.seed =
                static_cast<std::uint64_t>(number(ctx, "seed", words[1], 0, 4294967295.0)) * 2654435761ull +
                1;
        } else if (cmd == "tempo") {
            wantArgs(1, 1);
            tempo = number(ctx, "tempo", words[1], 20, 400);
        } else if (cmd == "meter") {
            wantArgs(1, 1);
            // A fraction is dropped, which leaves a whole number of beats per bar from 1 to 16.
            meter = static_cast<int>(number(ctx, "meter", words[1], 1, 16));
        } else if (cmd == "fade") {
            wantArgs(2, 2);
            recipe.fadeIn = number(ctx, "fade in", words[1], 0, 10);
            recipe.fadeOut = number(ctx, "fade out", words[2], 0, 10);
        } else if (cmd == "reverb" || cmd == "delay") {
            // Effects are kept in the order of their lines.
            recipe.effects.push_back(
                effectFrom(ctx, cmd == "reverb" ? EffectKind::Reverb : EffectKind::Delay, words));
        } else if (cmd == "voice") {
            if (words.size() < 2)
                ctx.fail("voice needs a wave (sine, square, saw, triangle, noise, crackle)");
            VoiceEvent event;
            event.line = ctx.line;
            event.voice.wave = waveNamed(ctx, words[1], "voice");
            Timing timing;
            // Settings start after the command and the wave. The event's own freq stays 0, so the
            // voice sounds at the frequency set in its keys.
            applyKeys(ctx, event.voice, words, 2, "voice", &timing);
            if (timing.dur < 0)
                ctx.fail("voice needs dur=<seconds>");
            event.at = timing.at;
            event.dur = timing.dur;
            recipe.events.push_back(event);
        } else if (cmd == "instrument") {
            if (words.size() < 3)
                ctx.fail("instrument needs a name and a wave");
            // A second definition is refused, so a name means the same settings throughout the
            // recipe.
            if (instruments.count(words[1]))
                ctx.fail("instrument '" + words[1] + "' is defined twice");
            VoiceSettings voice;
            voice.wave = waveNamed(ctx, words[2], "instrument " + words[1]);
            applyKeys(ctx, voice, words, 3, "instrument " + words[1], nullptr);
            instruments[words[1]] = voice;
        } else if (cmd == "notes") {
            if (words.size() < 2)
                ctx.fail("notes needs an instrument name");
            const auto inst = instruments.find(words[1]);
            if (inst == instruments.end())
                ctx.fail("unknown instrument '" + words[1] + "'");
            if (tempo <= 0)
                ctx.fail("notes need a tempo line before them");
            // Seconds per beat: tempo 120 gives 0.5.
            const double beat = 60.0 / tempo;
            double startBeats = 0;
            int repeat = 1;
            std::size_t i = 2;
            // Options must come before the first note, as the first word without '=' ends this
            // loop. A later "bar=2" is read as a note and refused for lack of a colon.
            for (; i < words.size() && words[i].find('=') != std::string::npos; ++i) {
                const auto eq = words[i].find('=');
                const std::string key = words[i].substr(0, eq);
                const std::string value = words[i].substr(eq + 1);
                // Bars count from 1, so bar=3 with 4 beats to the bar starts the line (3 - 1) * 4
                // = 8 beats in.
                if (key == "bar")
                    startBeats = (number(ctx, key, value, 1, 1000) - 1) * meter;
                else if (key == "repeat")
                    repeat = static_cast<int>(number(ctx, key, value, 1, 1000));
                else
                    ctx.fail("unknown parameter '" + key + "' for notes (bar, repeat)");
            }
            if (i == words.size())
                ctx.fail("notes line holds no notes");
            double cursor = 0;  // beats from the line's start
            // The cursor runs on from one pass to the next, so each repeat begins where the last
            // ended. Bar lines are checked against that running count: "C4:4 | D4:2" with 4 beats
            // to the bar passes once, but with repeat=2 its second bar line falls after 10 beats
            // and fails.
            for (int r = 0; r < repeat; ++r) {
                for (std::size_t k = i; k < words.size(); ++k) {
                    const std::string& token = words[k];
                    if (token == "|") {
                        const double inBar = std::fmod(cursor, meter);
                        // Added fractions of a beat may land a hair below a whole bar, where the
                        // remainder is almost meter and not 0, so both ends of the bar get a
                        // tolerance.
                        if (inBar > 1e-9 && meter - inBar > 1e-9) {
                            std::ostringstream msg;
                            msg << "bar line after " << cursor << " beats, which is not a whole bar of "
                                << meter;
                            ctx.fail(msg.str());
                        }
                        continue;
                    }
                    const auto colon = token.find(':');
                    if (colon == std::string::npos || colon == 0)
                        ctx.fail("'" + token + "' is not pitch:beats (for example C5:1, r:2, x:0.5)");
                    std::string beatsText = token.substr(colon + 1);
                    double velocity = 1;
                    if (const auto at = beatsText.find('@'); at != std::string::npos) {
                        velocity = number(ctx, "velocity", beatsText.substr(at + 1), 0, 4);
                        beatsText = beatsText.substr(0, at);
                    }
                    // The lower limit is above zero, so every note or rest moves the cursor
                    // forward.
                    const double beats = number(ctx, "beats", beatsText, 1.0 / 64, 256);
                    const std::string pitches = token.substr(0, colon);
                    // A rest makes no event and just moves the cursor.
                    if (pitches != "r") {
                        std::size_t p = 0;
                        // Each pitch of a chord becomes an event with the same start and length.
                        // The comparison lets p reach the end of the text, so a trailing plus as
                        // in "C4+" yields an empty pitch and is refused instead of being ignored.
                        while (p <= pitches.size()) {
                            const auto plus = pitches.find('+', p);
                            const std::string pitch =
                                pitches.substr(p, plus == std::string::npos ? std::string::npos : plus - p);
                            VoiceEvent event;
                            // Each event takes its own copy of the instrument's settings.
                            event.voice = inst->second;
                            event.line = ctx.line;
                            event.at = (startBeats + cursor) * beat;
                            // With tempo 120 and a legato of 0.92, a note of one beat sounds for 1
                            // * 0.5 * 0.92 = 0.46 seconds.
                            event.dur = beats * beat * inst->second.legato;
                            event.velocity = velocity;
                            // An "x" leaves freq at 0, which keeps the instrument's own frequency;
                            // a note name writes its frequency straight into the event.
                            if (pitch != "x" && !parseNote(pitch, event.freq))
                                ctx.fail("'" + pitch +
                                         "' is not a note (C4, F#3, Bb5, or x for an unpitched hit)");
                            recipe.events.push_back(event);
                            if (plus == std::string::npos)
                                break;
                            p = plus + 1;
                        }
                    }
                    // Moves by the full beats and not by the shortened sounding time, so legato
                    // leaves the rhythm alone.
                    cursor += beats;
                }
            }
        } else {
            ctx.fail("unknown command '" + cmd + "'");
        }
    }

    if (lengthSeconds <= 0) {
        ctx.line = std::max(ctx.line, 1);
        ctx.fail("no length given");
    }
    recipe.length = lengthSeconds;
    // Checked after the loop because the length line may follow the events. Just the start counts:
    // an event may begin before the end and run past it. The small margin treats a start that
    // rounding puts a hair before the end as being at the end.
    for (const VoiceEvent& e : recipe.events) {
        if (e.at >= recipe.length - 1e-9) {
            ctx.line = e.line;
            std::ostringstream msg;
            msg << "sound starts at " << e.at << " s, at or after the end (" << recipe.length << " s, line "
                << lengthLine << ")";
            ctx.fail(msg.str());
        }
    }
    if (recipe.events.empty()) {
        ctx.line = std::max(ctx.line, 1);
        ctx.fail("the recipe makes no sound (no voice or notes line)");
    }
    return recipe;
}

Recipe RecipeParser::parseFile(const std::filesystem::path& path) {
    // Binary mode keeps carriage returns on platforms that would convert them, but splitWords()
    // drops them as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw RecipeError(path.string(), 0, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string name = path.stem().string();
    // oggpack's manifest pattern matches these same characters, so a looser check here could let
    // through names it would pass over.
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            throw RecipeError(path.string(), 0,
                              "the file name '" + name + "' is no linkage name (letters, digits, _)");
    }
    return parse(text.str(), name, path.string());
}

}  // namespace soundsynth
