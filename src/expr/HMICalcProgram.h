#pragma once
// A compiled program that lives on after its compile: the compiler hands over its steps, its
// argument store, its execution plan and the items the program owns, and goes on to the next
// text. A caller that runs the same expression again and again keeps one program per text
// instead of compiling the text each time.
//
// The program still reads the variables and calls the functions of the registrar it was
// compiled against: it must not run after that registrar's variables were undefined or
// redefined (compile it again then). Running it writes only its own result slots, so two
// programs of one registrar may run on two threads at once.
#include "expr/HMICalcCompiler.h"

#include <vector>

class HMICalcProgram {
public:
    // The program of the empty expression: NaN.
    HMICalcProgram() = default;
    HMICalcProgram(HMICalcProgram&& other) noexcept { *this = std::move(other); }
    HMICalcProgram& operator=(HMICalcProgram&& other) noexcept;
    HMICalcProgram(const HMICalcProgram&) = delete;
    HMICalcProgram& operator=(const HMICalcProgram&) = delete;
    ~HMICalcProgram();

    double Evaluate() { return m_entry.Run(); }
    bool IsConstant() const { return m_entry.nSteps == 0; }

private:
    friend class HMICalcCompiler;
    void Clear();

    // Moving a vector keeps its buffer, so every address the steps and the plan hold into the
    // step list and the argument store stays valid through the hand-over.
    std::vector<HMICalcStep> m_program;
    std::vector<double> m_argStore;
    std::vector<HMICalcOp> m_plan;
    std::vector<HMICalcItem*> m_owned;
    HMICalcEntry m_entry;
};
