"""Squads, every player's figures, calls for either team and the team sheet through the package."""
import pytest

import kestrava

VALUES = kestrava.HostValues(team1_id=3, team2_id=5, user_club=3)  # the user manages team 1


def club(name, bench=3, first_id=100, **ratings):
    players = [kestrava.Player(first_id + k, "%s %d" % (name, k + 1), k + 1, dict(ratings)) for k in range(11 + bench)]
    return kestrava.Squad(name, players[:11], players[11:])


def test_squads_of_fifties_play_as_no_squads_and_stronger_ones_do_not():
    def ticks(**kwargs):
        lines = []
        with kestrava.Match(VALUES, 7, **kwargs) as m:
            m.set_tick_hook(lambda tick, line: lines.append(line))
            m.run_to_end()
        return lines

    plain = ticks()
    assert ticks(squads=(club("Север", pace=50), club("Юг", bench=0))) == plain
    assert ticks(squads=(club("Север", pace=80, shooting=80), None)) != plain


def test_every_players_figures_add_up_to_the_statistics():
    with kestrava.Match(VALUES, 11, squads=(club("Север", passing=70), None)) as m:
        m.advance_to_minute(30)
        assert m.substitute(9, 2).taken
        m.run_to_end()
        statistics = m.statistics()
        teams = [m.player_figures(1), m.player_figures(2)]
    assert [len(t) for t in teams] == [14, 15]
    assert teams[0][12].name == "Север 13" and teams[0][12].id == 112 and teams[1][14].name == "Игрок 15"
    for t, players in enumerate(teams):
        assert sum(p.shots for p in players) == statistics.shots[t]
        assert sum(p.corners for p in players) == statistics.corners[t]
        assert sum(p.free_kicks for p in players) == statistics.free_kicks[t]
        assert sum(p.on_pitch for p in players) == 11
        assert all(p.distance_metres == pytest.approx(p.distance_pixels * 105 / 405) for p in players)
    assert teams[0][8].substituted_off == 1 and teams[0][12].substituted_on == 1
    assert teams[0][8].minutes + teams[0][12].minutes == statistics.minutes


@pytest.mark.parametrize("spoil, words", [
    (lambda s: kestrava.Squad(s.name, s.pitch[:10], s.bench), "10 players; eleven play"),
    (lambda s: kestrava.Squad(s.name, [], s.bench), "no players, so no keeper"),
    (lambda s: kestrava.Squad(s.name, s.pitch, [kestrava.Player(900, "Двойник", 5)]), "bench row 1, number"),
    (lambda s: kestrava.Squad(s.name, [kestrava.Player(1, "K", 1, {"pace": 100})] + list(s.pitch[1:]), s.bench),
     'pitch row 1, rating "pace": 100 is out of range'),
    (lambda s: kestrava.Squad(s.name, [kestrava.Player(1, "K\x07", 1)] + list(s.pitch[1:]), s.bench),
     "control characters"),
    (lambda s: kestrava.Squad(s.name, [kestrava.Player(1, "K", 1, {"speed": 60})] + list(s.pitch[1:]), s.bench),
     "speed is no rating"),
])
def test_a_bad_squad_is_refused_naming_the_place(spoil, words):
    bad = spoil(club("Юг"))
    with pytest.raises(kestrava.InvalidArgumentError, match=words.replace("(", r"\(")):
        kestrava.Match(VALUES, 1, squads=(None, bad))
    assert words.split(": ")[-1] in (kestrava.squad_fault(bad, 2) or "")


def test_a_match_with_squads_needs_a_seed_and_its_file_carries_them():
    with pytest.raises(kestrava.InvalidArgumentError, match="needs a seed"):
        kestrava.Match(VALUES, squads=(club("Север"), None))
    with kestrava.Match(VALUES, 1, squads=(club("Север"), None)) as m:
        m.advance_to_minute(50)
        with kestrava.Match.from_match_file(m.match_file()) as again:
            again.advance_to_minute(50)
            assert again.player_figures(1) == m.player_figures(1)


def test_the_host_calls_for_either_team_and_the_sheet_follows():
    with kestrava.Match(VALUES, 8, squads=(None, club("Юг", bench=2, first_id=500))) as m:
        m.advance_to_minute(15)
        before = m.now
        assert m.substitute_for(2, 6, 2).taken
        m.advance_to_minute(60)
        assert m.change_tactic_for(2, "storm").taken
        with pytest.raises(kestrava.InvalidArgumentError):
            m.change_tactic_for(3, "storm")
        m.advance_to_minute(70)
        sheet = m.team_sheet(2)
        assert [(p.place, p.row, p.name) for p in sheet[11:]] == [("bench", 1, "Юг 12"), ("came_off", 2, "Юг 6")]
        assert (sheet[5].place, sheet[5].row, sheet[5].id, sheet[5].number) == ("pitch", 6, 512, 13)
        with m.at(before) as then:
            assert then.team_sheet(2)[5].name == "Юг 6"
        m.run_to_end()
        kinds = [(e.kind, e.team) for e in m.events() if e.kind in (kestrava.EventKind.TACTIC,
                                                                    kestrava.EventKind.SUBSTITUTION)]
    assert kinds == [(kestrava.EventKind.SUBSTITUTION, 2), (kestrava.EventKind.TACTIC, 2)]


@pytest.mark.parametrize("bench, row, words", [(2, 3, "bench rows are 1..2, not 3"), (0, 1, "nobody on the bench")])
def test_a_bench_row_past_a_short_bench_is_refused_with_the_benchs_length(bench, row, words):
    with kestrava.Match(VALUES, 8, squads=(club("Север", bench=bench), club("Юг", bench=bench, first_id=500))) as m:
        m.advance_to_minute(15)
        file = m.match_file()
        with pytest.raises(kestrava.InvalidArgumentError, match="team 1.*" + words.replace(".", r"\.")):
            m.substitute(5, row)
        with pytest.raises(kestrava.InvalidArgumentError, match="team 2.*" + words.replace(".", r"\.")):
            m.substitute_for(2, 5, row)
        assert m.match_file() == file


def test_the_users_team_named_directly_takes_the_users_inputs_and_stays_in_the_file():
    values = kestrava.HostValues(team1_id=300, team2_id=1000)  # no user_club can be 1000
    with kestrava.Match(values, 9) as by_ids, kestrava.Match(values, 9, user_team=2) as named, \
            kestrava.Match(values, 9, squads=(None, club("Юг")), user_team=2) as with_squads:
        assert (by_ids.user_team, named.user_team, with_squads.user_team) == (1, 2, 2)
        for m in (named, with_squads):
            m.advance_to_minute(30)
            assert m.change_tactic("fortress").taken
            m.run_to_end()
            assert [e.team for e in m.events() if e.kind == kestrava.EventKind.TACTIC] == [2]
            with kestrava.Match.from_match_file(m.match_file()) as again:
                assert again.user_team == 2
                again.run_to_end()
                assert again.statistics() == m.statistics()
        assert with_squads.player_figures(2)[0].name == "Юг 1"
    with pytest.raises(kestrava.InvalidArgumentError, match="1 or 2"):
        kestrava.Match(values, 9, user_team=3)
    with pytest.raises(kestrava.InvalidArgumentError, match="needs a seed"):
        kestrava.Match(values, user_team=2)


def test_possession_and_player_mean_what_the_json_says():
    with kestrava.Match(VALUES, 40) as m:
        m.advance_to_minute(20)
        assert m.substitute(4, 1).taken
        m.run_to_end()
        statistics = m.statistics()
        events = m.events()
    # The JSON's "possession": whole per cent of the clock's minutes, rounded half to even.
    assert statistics.possession == tuple(round(p / statistics.minutes * 100) for p in statistics.possession_minutes)
    early = kestrava.Statistics((0, 0), (0, 0), (0, 0), (0, 0), (0, 0), (0, 0), (1, 3), 8)
    assert early.possession == (12, 38)
    # The JSON's "player" is the entity, its "number" the sheet number (Event.player).
    named = [e for e in events if e.entity != 0]
    assert named and all(e.player_team == (1 if e.entity <= 11 else 2) for e in named)
    assert all(e.number == e.player for e in events)
    substitution = next(e for e in events if e.kind == kestrava.EventKind.SUBSTITUTION)
    assert substitution.entity == 4 and substitution.off == 4 and substitution.on == 12
    assert all(e.entity == 0 for e in events if e.kind in (kestrava.EventKind.CORNER, kestrava.EventKind.KICKOFF))
