import { field, isObject, listOf } from './fields';

export interface OwnedGames {
  admin: boolean;
  owned: string[];
}

export function readOwnedGames(answer: unknown): OwnedGames {
  const record = isObject(answer) ? answer : {};
  return {
    admin: field(record, 'admin') === true,
    owned: listOf(field(record, 'owned')).filter((id): id is string => typeof id === 'string'),
  };
}
