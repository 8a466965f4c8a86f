// Loads of one kind may overlap; answers may arrive in any order. Each load takes a number
// when it starts, and an answer is applied only when no later load's answer has been.
export interface AnswerOrder {
  begin(): number;
  // Whether the answer of load `seq` may be applied; when it may, it counts as applied.
  accept(seq: number): boolean;
}

export function answerOrder(): AnswerOrder {
  let started = 0;
  let applied = 0;
  return {
    begin: () => ++started,
    accept(seq) {
      if (seq < applied) return false;
      applied = seq;
      return true;
    },
  };
}
