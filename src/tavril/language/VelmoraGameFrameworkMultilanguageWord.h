#pragma once

#include <optional>
#include <string>

// One word of the game: an id with a text per language (none until set). The main class fills words at
// start-up and registers them with the localisation's addWord.
class VelmoraGameFrameworkMultilanguageWord {
  public:
    explicit VelmoraGameFrameworkMultilanguageWord(std::string id = {}) : id_(std::move(id)) {}

    const std::string& id() const { return id_; }
    void setId(std::string id) { id_ = std::move(id); }

    // The text for a three-letter code; nothing for a code that is not one of the nine.
    std::optional<std::string> get(const std::string& code) const;
    // Sets the text for a three-letter code; false (and nothing changes) for another code.
    bool set(const std::string& code, std::optional<std::string> text);

    std::optional<std::string> ENG() const { return eng_; }
    std::optional<std::string> ESP() const { return esp_; }
    std::optional<std::string> ITA() const { return ita_; }
    std::optional<std::string> RUS() const { return rus_; }
    std::optional<std::string> DEU() const { return deu_; }
    std::optional<std::string> FRA() const { return fra_; }
    std::optional<std::string> POL() const { return pol_; }
    std::optional<std::string> UKR() const { return ukr_; }
    std::optional<std::string> PRT() const { return prt_; }
    void setENG(std::optional<std::string> t) { eng_ = std::move(t); }
    void setESP(std::optional<std::string> t) { esp_ = std::move(t); }
    void setITA(std::optional<std::string> t) { ita_ = std::move(t); }
    void setRUS(std::optional<std::string> t) { rus_ = std::move(t); }
    void setDEU(std::optional<std::string> t) { deu_ = std::move(t); }
    void setFRA(std::optional<std::string> t) { fra_ = std::move(t); }
    void setPOL(std::optional<std::string> t) { pol_ = std::move(t); }
    void setUKR(std::optional<std::string> t) { ukr_ = std::move(t); }
    void setPRT(std::optional<std::string> t) { prt_ = std::move(t); }

    // The text for the localisation's current language.
    std::optional<std::string> value() const;

  private:
    std::optional<std::string>* slot(const std::string& code);
    std::string id_;
    std::optional<std::string> eng_, esp_, ita_, rus_, deu_, fra_, pol_, ukr_, prt_;
};
