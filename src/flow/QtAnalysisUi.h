// SPDX-License-Identifier: MIT
#pragma once

#include "flow/AnalysisUi.h"

#include <QPointer>

class QWidget;

namespace qdv::output {
class Form3;
}

namespace qdv::flow {

// AnalysisUi on the real dialogs: each step loads its dialog afresh, shows it
// modally over `parent` and destroys it afterwards. The one exception is the
// results table opened without modality, which stays until its OK.
class QtAnalysisUi : public AnalysisUi {
public:
    explicit QtAnalysisUi(QWidget* parent = nullptr);
    ~QtAnalysisUi() override;

    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    void messageBox(const QString& prompt, int style, const QString& title) override;

    SbuRowTexts editSbuLabels(const SbuRowTexts& texts, int selectLength) override;
    int chooseCriteriaCount(Group group, int initial) override;
    CriterionRowTexts editCriteriaLabels(const CriterionRowTexts& texts, int selectLength) override;
    std::optional<SbuRowPositions> enterCriteriaValues(const QString& criterion,
                                                       const SbuRowTexts& rowLabels,
                                                       const SbuRowPositions& start) override;
    std::optional<SbuRowPositions> enterImportance(const SbuRowTexts& rowLabels,
                                                   const SbuRowPositions& start) override;
    int chooseWeightMethod() override;
    std::optional<CriterionRowPositions> enterDirectWeights(const CriterionRowTexts& rowLabels,
                                                            const CriterionRowPositions& start,
                                                            int n) override;
    bool comparePairs(const weighting::PairwiseSetup& setup,
                      weighting::PairwiseCalculator& calculator) override;
    void showCriteriaTable(const output::CriteriaTableTexts& texts) override;
    void showResultsModal(const Portfolio& portfolio) override;
    void showResultsModeless(const Portfolio& portfolio) override;

    // The results table open without modality, if any.
    output::Form3* modelessResults() const;

private:
    QPointer<QWidget> m_parent;
    QPointer<output::Form3> m_results;
};

} // namespace qdv::flow
