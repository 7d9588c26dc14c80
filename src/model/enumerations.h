#pragma once
// Enumerations shared by the model, the calculations, the protocol and the passport,
// with the display names the user sees.

#include <QString>

#include <cstdint>

// Selector of the floor sums, areas and volumes.
enum class TТипРасчета {
    трПлощадь,
    трСреднВоздухоПрониц,
    трСреднейТемператураПомещ,
    трПлощадьПолЖилыхПомещ,
    трПлощадьПолОбществПомещ,
    трПлощадьПолаЛЛУ,
    трПлощВитражей,
    трПлощПокрытий,
    трПлощадьПомещений,
    трОтапливПлощадьПомещений,
    трПлощЗенитнФонар,
    трПлощВходДверей,
    трПлощадьПерекрытияНадПодваломЭтажа,
    трПлощадьПерекрытияНадПроездамиЭтажа,
    трПлощадьСтенЖилПом,
    трПлощадьСтенЭтажа,
    трПлощадьЭксплуатируемойКровли,
    трПлощадьСовмещКровли,
    трПлощадьСтенЛЛУ,
    трПлощадьСтенОбществПом,
};

// Purpose of a room for the passport.
enum class TТипНазначениеПомещения { тнпЖилое, тнпОбщественное, тнпЛЛУ, тнпЛКЖил, тнпТехническое };

// Kind of an enclosure for the passport.
enum class TТипОграждения { тоСтена, тоОкно, тоДверь, тоНеопределно };

// Parameters of an enclosure whose change the calculation must notice.
enum class TИзмененияПараметры { оОриентация, оРазмеры };

// A set of TИзмененияПараметры.
class TИзменения {
public:
    bool contains(TИзмененияПараметры p) const { return m_bits & bit(p); }
    void include(TИзмененияПараметры p) { m_bits |= bit(p); }
    void exclude(TИзмененияПараметры p) { m_bits &= ~bit(p); }
    TИзменения without(TИзмененияПараметры p) const
    {
        TИзменения r = *this;
        r.exclude(p);
        return r;
    }
    bool empty() const { return m_bits == 0; }
    bool operator==(const TИзменения&) const = default;

private:
    static std::uint8_t bit(TИзмененияПараметры p) { return std::uint8_t(1u << unsigned(p)); }
    std::uint8_t m_bits = 0;
};

class TТипОгражденияИмя {
public:
    TТипОгражденияИмя() = delete;
    static QString Имя(TТипОграждения aТип);
};

class TТипНазначениеПомещенияИмя {
public:
    TТипНазначениеПомещенияИмя() = delete;
    static QString Имя(TТипНазначениеПомещения aТип);
};

class TТипПротоколаНаимование {
public:
    // Protocol kinds, in the order the full protocol joins them.
    enum class TТип {
        тпрРасчет,
        тпрПлощадьПомещ,
        тпрПлощадьОграж,
        тпрПлощадьПроем,
        тпрПлощадьПола,
        тпрИтог,
        тпрРазное
    };
    static constexpr int Count = 7;

    TТипПротоколаНаимование() = delete;
    static QString Наименование(TТип aТип);
};
